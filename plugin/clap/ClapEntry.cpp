// The CLAP entry point: the factory, the descriptor and the C tables that hand the host's
// calls to a ClapPlugin.
#include "ClapPlugin.h"

#include <clap/entry.h>
#include <clap/ext/audio-ports.h>
#include <clap/ext/gui.h>
#include <clap/ext/latency.h>
#include <clap/ext/timer-support.h>
#include <clap/plugin-factory.h>

#include <cassert>
#include <cstring>

namespace
{
const char* const kFeatures[] = { CLAP_PLUGIN_FEATURE_AUDIO_EFFECT, CLAP_PLUGIN_FEATURE_COMPRESSOR, CLAP_PLUGIN_FEATURE_STEREO, nullptr };

const clap_plugin_descriptor kDescriptor {
    CLAP_VERSION_INIT,
    BRAIDWELL_CLAP_ID,
    "QF Braidwell",
    "Quillfen Audio",
    "https://quillfen.audio",
    "",
    "",
    BRAIDWELL_VERSION,
    "Five-band parallel compressor",
    const_cast<const char**> (kFeatures),
};

// What the host holds: the C table, and the plug-in once init() has made it.
struct Instance
{
    clap_plugin clap {};
    const clap_host* host = nullptr;
    std::unique_ptr<ClapPlugin> plugin;
};

ClapPlugin& pluginOf (const clap_plugin* clap) { return *static_cast<Instance*> (clap->plugin_data)->plugin; }

// Audio ports: one stereo pair, processed in place when the host likes.
uint32_t audioPortCount (const clap_plugin*, bool) { return 1; }

bool audioPortInfo (const clap_plugin*, uint32_t index, bool isInput, clap_audio_port_info* info)
{
    if (index != 0 || info == nullptr)
        return false;
    *info = {};
    info->id = 0;
    std::strncpy (info->name, isInput ? "Input" : "Output", CLAP_NAME_SIZE - 1);
    info->flags = CLAP_AUDIO_PORT_IS_MAIN;
    info->channel_count = (uint32_t) ClapPlugin::kPortChannels;
    info->port_type = CLAP_PORT_STEREO;
    info->in_place_pair = 0;
    return true;
}

const clap_plugin_audio_ports kAudioPorts { audioPortCount, audioPortInfo };

const clap_plugin_latency kLatency { [] (const clap_plugin*) -> uint32_t { return 0; } };

const clap_plugin_params kParams {
    [] (const clap_plugin* p) { return pluginOf (p).parameters().count(); },
    [] (const clap_plugin* p, uint32_t index, clap_param_info* info) {
        return info != nullptr && pluginOf (p).parameters().info (index, *info);
    },
    [] (const clap_plugin* p, clap_id id, double* value) {
        auto& plugin = pluginOf (p);
        const int index = plugin.parameters().indexOf (id);
        if (index < 0 || value == nullptr)
            return false;
        *value = plugin.hostParameters().plain (index);
        return true;
    },
    [] (const clap_plugin* p, clap_id id, double value, char* display, uint32_t size) {
        auto& plugin = pluginOf (p);
        const int index = plugin.parameters().indexOf (id);
        if (index < 0 || display == nullptr || size == 0 || std::isnan (value))
            return false;
        const auto text = plugin.parameters().text (index, value);
        std::strncpy (display, text.c_str(), size - 1);
        display[size - 1] = '\0';
        return true;
    },
    [] (const clap_plugin* p, clap_id id, const char* display, double* value) {
        auto& plugin = pluginOf (p);
        const int index = plugin.parameters().indexOf (id);
        const auto parsed = index >= 0 ? plugin.parameters().value (index, display) : std::nullopt;
        if (! parsed || value == nullptr)
            return false;
        *value = *parsed;
        return true;
    },
    [] (const clap_plugin* p, const clap_input_events* in, const clap_output_events* out) { pluginOf (p).flush (in, out); },
};

const clap_plugin_state kState {
    [] (const clap_plugin* p, const clap_ostream* stream) { return stream != nullptr && pluginOf (p).save (*stream); },
    [] (const clap_plugin* p, const clap_istream* stream) { return stream != nullptr && pluginOf (p).load (*stream); },
};

bool isX11 (const char* api, bool floating) { return api != nullptr && std::strcmp (api, CLAP_WINDOW_API_X11) == 0 && ! floating; }

const clap_plugin_gui kGui {
    [] (const clap_plugin*, const char* api, bool floating) { return isX11 (api, floating); },
    [] (const clap_plugin*, const char** api, bool* floating) {
        if (api == nullptr || floating == nullptr)
            return false;
        *api = CLAP_WINDOW_API_X11;
        *floating = false;
        return true;
    },
    [] (const clap_plugin* p, const char* api, bool floating) { return isX11 (api, floating) && pluginOf (p).openWindow(); },
    [] (const clap_plugin* p) { pluginOf (p).closeWindow(); },
    [] (const clap_plugin* p, double scale) {
        auto* window = pluginOf (p).window();
        return window != nullptr && window->setScale (scale);
    },
    [] (const clap_plugin* p, uint32_t* width, uint32_t* height) {
        auto* window = pluginOf (p).window();
        if (window == nullptr || width == nullptr || height == nullptr)
            return false;
        window->size (*width, *height);
        return true;
    },
    // The sizes are chosen in the window itself (75 to 200 %); the host follows.
    [] (const clap_plugin*) { return false; },
    [] (const clap_plugin*, clap_gui_resize_hints*) { return false; },
    [] (const clap_plugin*, uint32_t*, uint32_t*) { return false; },
    [] (const clap_plugin* p, uint32_t width, uint32_t height) {
        auto* window = pluginOf (p).window();
        return window != nullptr && window->acceptsSize (width, height);
    },
    [] (const clap_plugin* p, const clap_window* parent) {
        auto* window = pluginOf (p).window();
        return window != nullptr && parent != nullptr && isX11 (parent->api, false) && window->setParent (*parent);
    },
    [] (const clap_plugin*, const clap_window*) { return false; },
    [] (const clap_plugin*, const char*) {},
    [] (const clap_plugin* p) {
        auto* window = pluginOf (p).window();
        return window != nullptr && window->show (true);
    },
    [] (const clap_plugin* p) {
        auto* window = pluginOf (p).window();
        return window != nullptr && window->show (false);
    },
};

const clap_plugin_timer_support kTimer {
    [] (const clap_plugin* p, clap_id id) {
        if (auto* window = pluginOf (p).window())
            window->timer (id);
    },
};

const void* extension (const clap_plugin*, const char* id)
{
    if (id == nullptr)
        return nullptr;
    const std::pair<const char*, const void*> extensions[] {
        { CLAP_EXT_AUDIO_PORTS, &kAudioPorts }, { CLAP_EXT_LATENCY, &kLatency }, { CLAP_EXT_PARAMS, &kParams },
        { CLAP_EXT_STATE, &kState },            { CLAP_EXT_GUI, &kGui },         { CLAP_EXT_TIMER_SUPPORT, &kTimer },
    };
    for (const auto& [name, table] : extensions)
        if (std::strcmp (id, name) == 0)
            return table;
    return nullptr;
}

bool init (const clap_plugin* clap)
{
    auto& instance = *static_cast<Instance*> (clap->plugin_data);
    try
    {
        instance.plugin = std::make_unique<ClapPlugin> (instance.host);
    }
    catch (...)
    {
        return false;
    }
    return true;
}

void destroy (const clap_plugin* clap) { delete static_cast<Instance*> (clap->plugin_data); }

bool activate (const clap_plugin* p, double rate, uint32_t, uint32_t maxFrames) { return pluginOf (p).activate (rate, maxFrames); }
void deactivate (const clap_plugin* p) { pluginOf (p).deactivate(); }
bool startProcessing (const clap_plugin*) { return true; }
void stopProcessing (const clap_plugin*) {}
void reset (const clap_plugin* p) { pluginOf (p).reset(); }

clap_process_status process (const clap_plugin* p, const clap_process* data)
{
    return data != nullptr ? pluginOf (p).process (*data) : CLAP_PROCESS_ERROR;
}

void onMainThread (const clap_plugin*) {}

const clap_plugin* create (const clap_plugin_factory*, const clap_host* host, const char* id)
{
    if (host == nullptr || id == nullptr || std::strcmp (id, kDescriptor.id) != 0 || ! clap_version_is_compatible (host->clap_version))
        return nullptr;
    auto* instance = new Instance;
    instance->host = host;
    instance->clap = { &kDescriptor, instance, init, destroy, activate, deactivate, startProcessing, stopProcessing,
                       reset, process, extension, onMainThread };
    return &instance->clap;
}

const clap_plugin_factory kFactory {
    [] (const clap_plugin_factory*) -> uint32_t { return 1; },
    [] (const clap_plugin_factory*, uint32_t index) { return index == 0 ? &kDescriptor : nullptr; },
    create,
};

bool entryInit (const char*) { return true; }
void entryDeinit() {}

const void* factory (const char* id)
{
    return id != nullptr && std::strcmp (id, CLAP_PLUGIN_FACTORY_ID) == 0 ? &kFactory : nullptr;
}
} // namespace

extern "C"
{
// Declared exported by the entry header.
const clap_plugin_entry clap_entry { CLAP_VERSION_INIT, entryInit, entryDeinit, factory };
}
