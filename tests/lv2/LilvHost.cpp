#include "LilvHost.h"

#include <lv2/atom/atom.h>
#include <lv2/state/state.h>
#include <lv2/core/lv2.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <stdexcept>

namespace
{
// The built bundle alone on the LV2 path (and Debian's schemas), as a fresh user's ~/.lv2.
void useBuiltBundle()
{
    // A folder of this process's own: one named after the pid could be left from an
    // earlier process (of another checkout's build) that had the same pid, and its link
    // would load that build's bundle.
    static const std::filesystem::path folder = [] {
        auto pattern = (std::filesystem::temp_directory_path() / "braidwell-lv2-path-XXXXXX").string();
        if (mkdtemp (pattern.data()) == nullptr)
            throw std::runtime_error ("no temporary folder for the LV2 path");
        const std::filesystem::path made (pattern), bundle (BRAIDWELL_LV2_BUNDLE);
        std::filesystem::create_directory_symlink (bundle, made / bundle.filename());
        setenv ("LV2_PATH", (made.string() + ":/usr/lib/lv2").c_str(), 1);
        return made;
    }();
    // Registered once the folder's name is whole, so it runs before that name is destroyed
    // (registered from inside its making, it ran after, and every folder was left behind).
    static const bool removedAtExit = std::atexit ([] {
        std::error_code ignored;
        std::filesystem::remove_all (folder, ignored);
    }) == 0;
    (void) removedAtExit;
}
} // namespace

LilvHost::LilvHost()
{
    useBuiltBundle();
    mapFeature = { this, mapUri };
    unmapFeature = { this, unmapUri };
    mapEntry = { LV2_URID__map, &mapFeature };
    unmapEntry = { LV2_URID__unmap, &unmapFeature };
    featureList = { &mapEntry, &unmapEntry, nullptr };

    lilvWorld = lilv_world_new();
    lilv_world_load_all (lilvWorld);
    LilvNode* node = lilv_new_uri (lilvWorld, BRAIDWELL_LV2_URI);
    found = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (lilvWorld), node);
    lilv_node_free (node);
    if (found == nullptr)
        throw std::runtime_error ("lilv does not find " BRAIDWELL_LV2_URI " (LV2_PATH " + std::string (getenv ("LV2_PATH") ? getenv ("LV2_PATH") : "") + ")");
}

LilvHost::~LilvHost() { lilv_world_free (lilvWorld); }

std::string LilvHost::uri (const char* suffix) const { return std::string (BRAIDWELL_LV2_URI) + suffix; }

LV2_URID LilvHost::mapUri (LV2_URID_Map_Handle handle, const char* uri)
{
    auto& uris = static_cast<LilvHost*> (handle)->uris;
    const auto it = std::find (uris.begin(), uris.end(), uri);
    if (it != uris.end())
        return (LV2_URID) (it - uris.begin()) + 1;
    uris.emplace_back (uri);
    return (LV2_URID) uris.size();
}

const char* LilvHost::unmapUri (LV2_URID_Unmap_Handle handle, LV2_URID urid)
{
    const auto& uris = static_cast<LilvHost*> (handle)->uris;
    return urid >= 1 && urid <= uris.size() ? uris[urid - 1].c_str() : nullptr;
}

LilvHost::Instance::Instance (LilvHost& h, double sampleRate, const std::vector<const LV2_Feature*>& extraFeatures,
                              const std::set<std::string>& unconnected)
    : host (h)
{
    const auto* plugin = host.plugin();
    const uint32_t ports = lilv_plugin_get_num_ports (plugin);
    controls.assign (ports, 0.0f);
    std::vector<float> defaults (ports, 0.0f);
    lilv_plugin_get_port_ranges_float (plugin, nullptr, nullptr, defaults.data());

    std::vector<const LV2_Feature*> features;
    for (auto* const* f = host.features(); *f != nullptr; ++f)
        features.push_back (*f);
    features.insert (features.end(), extraFeatures.begin(), extraFeatures.end());
    features.push_back (nullptr);
    instance = lilv_plugin_instantiate (plugin, sampleRate, features.data());
    if (instance == nullptr)
        throw std::runtime_error ("the plug-in did not instantiate");

    LilvNode* audio = lilv_new_uri (host.world(), LV2_CORE__AudioPort);
    LilvNode* control = lilv_new_uri (host.world(), LV2_CORE__ControlPort);
    LilvNode* input = lilv_new_uri (host.world(), LV2_CORE__InputPort);
    LilvNode* atom = lilv_new_uri (host.world(), LV2_ATOM__AtomPort);
    atomIn.assign (4096, 0);
    atomOut.assign (4096, 0);
    for (uint32_t i = 0; i < ports; ++i)
    {
        const LilvPort* port = lilv_plugin_get_port_by_index (plugin, i);
        const std::string symbol = lilv_node_as_string (lilv_port_get_symbol (plugin, port));
        bySymbol[symbol] = i;
        if (lilv_port_is_a (plugin, port, control))
        {
            controls[i] = std::isnan (defaults[i]) ? 0.0f : defaults[i];
            if (unconnected.count (symbol) == 0)
                lilv_instance_connect_port (instance, i, &controls[i]);
        }
        else if (lilv_port_is_a (plugin, port, audio))
        {
            (lilv_port_is_a (plugin, port, input) ? audioInPorts : audioOutPorts).push_back (i);
        }
        else if (lilv_port_is_a (plugin, port, atom))
        {
            lilv_instance_connect_port (instance, i, lilv_port_is_a (plugin, port, input) ? atomIn.data() : atomOut.data());
        }
    }
    // An empty input sequence, as hosts pass.
    auto* sequence = reinterpret_cast<LV2_Atom_Sequence*> (atomIn.data());
    sequence->atom.size = sizeof (LV2_Atom_Sequence_Body);
    sequence->atom.type = host.map()->map (host.map()->handle, LV2_ATOM__Sequence);
    for (auto* n : { audio, control, input, atom })
        lilv_node_free (n);
    lilv_instance_activate (instance);
}

LilvHost::Instance::~Instance()
{
    lilv_instance_deactivate (instance);
    lilv_instance_free (instance);
}

void LilvHost::Instance::activate()
{
    lilv_instance_deactivate (instance);
    lilv_instance_activate (instance);
}

uint32_t LilvHost::Instance::portIndex (const std::string& symbol) const
{
    const auto it = bySymbol.find (symbol);
    if (it == bySymbol.end())
        throw std::runtime_error ("no port " + symbol);
    return it->second;
}

void LilvHost::Instance::set (const std::string& symbol, float value) { controls[portIndex (symbol)] = value; }
float LilvHost::Instance::get (const std::string& symbol) const { return controls[portIndex (symbol)]; }

void LilvHost::Instance::run (float* left, float* right, int numSamples)
{
    // In place, as many hosts do: inputs and outputs share the buffers.
    float* channels[] = { left, right };
    run (channels, channels, numSamples);
}

void LilvHost::Instance::run (const float* const* inputs, float* const* outputs, int numSamples)
{
    for (size_t c = 0; c < 2; ++c)
    {
        lilv_instance_connect_port (instance, audioInPorts[c], const_cast<float*> (inputs[c]));
        lilv_instance_connect_port (instance, audioOutPorts[c], outputs[c]);
    }
    lilv_instance_run (instance, (uint32_t) numSamples);
}

namespace
{
const void* portValue (const char* symbol, void* data, uint32_t* size, uint32_t* type)
{
    auto* self = static_cast<std::pair<LilvHost*, const LilvHost::Instance*>*> (data);
    static float value;
    value = self->second->get (symbol);
    *size = sizeof (float);
    *type = self->first->map()->map (self->first->map()->handle, LV2_ATOM__Float);
    return &value;
}

void setPortValue (const char* symbol, void* data, const void* value, uint32_t size, uint32_t)
{
    if (size == sizeof (float))
        static_cast<LilvHost::Instance*> (data)->set (symbol, *static_cast<const float*> (value));
}
} // namespace

std::string LilvHost::Instance::saveState()
{
    std::pair<LilvHost*, const Instance*> context { &host, this };
    LilvState* state = lilv_state_new_from_instance (host.plugin(), instance, host.map(), nullptr, nullptr, nullptr, nullptr,
                                                     portValue, &context, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, nullptr);
    LV2_URID_Unmap unmap { &host, unmapUri };
    char* text = lilv_state_to_string (host.world(), host.map(), &unmap, state, (host.uri() + "/state").c_str(), nullptr);
    std::string result (text);
    lilv_free (text);
    lilv_state_free (state);
    return result;
}

bool LilvHost::Instance::restore (const LilvState* state)
{
    if (state == nullptr)
        return false;
    lilv_state_restore (state, instance, setPortValue, this, 0, host.features());
    return true;
}
