#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

// The hidden names the renderer gives what it writes beside a user's file, saying whose it
// is: ".braidwell-<pid>@<host>-XXXXXX" for a temporary (mkstemp fills in the six
// characters), ".braidwell-kept-<pid>@<host>-XXXXXX" for a file set aside while the outputs
// go into place. A run killed outright (SIGKILL) cannot delete its temporaries; a later run
// that writes into the same folder deletes those of exactly that form, of this user and
// this host, whose process is gone. What was set aside holds a user's earlier file and is
// never deleted that way, nor is any other name.
namespace temporaryname
{
enum class Kind
{
    temporary,
    kept
};

// A template for mkstemp, beside the file at path (bytes, as the system takes them).
std::string besides (const std::string& path, Kind kind);

// The process a temporary's name records, when the name is exactly a temporary's of this
// host.
std::optional<pid_t> ownerOf (std::string_view name);

// Deletes, in the folder, this user's temporaries whose process is gone.
void removeStale (const std::string& folder);
} // namespace temporaryname
