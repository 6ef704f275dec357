#pragma once

#include <clap/host.h>

// The host's extension `id`, or null when it has none.
template <typename Extension>
const Extension* hostExtension (const clap_host* host, const char* id)
{
    return host != nullptr && host->get_extension != nullptr ? static_cast<const Extension*> (host->get_extension (host, id)) : nullptr;
}
