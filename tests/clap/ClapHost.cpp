#include "ClapHost.h"

#include <clap/ext/latency.h>
#include <clap/ext/thread-check.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <cstring>
#include <dlfcn.h>
#include <mutex>

ClapHost::ClapHost (const std::string& path)
{
    library = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return;
    const auto* found = static_cast<const clap_plugin_entry*> (dlsym (library, "clap_entry"));
    if (found == nullptr || ! clap_version_is_compatible (found->clap_version) || ! found->init (path.c_str()))
        return;
    entry = found;
    factory = static_cast<const clap_plugin_factory*> (entry->get_factory (CLAP_PLUGIN_FACTORY_ID));
}

ClapHost::~ClapHost()
{
    if (entry != nullptr)
        entry->deinit();
    if (library != nullptr)
        dlclose (library);
}

const clap_plugin_descriptor* ClapHost::descriptor() const
{
    return factory != nullptr && factory->get_plugin_count (factory) > 0 ? factory->get_plugin_descriptor (factory, 0) : nullptr;
}

clap_id ClapHost::idOf (const std::string& parameterId)
{
    std::uint32_t hash = 2166136261u;
    for (const char c : parameterId)
        hash = (hash ^ (std::uint8_t) c) * 16777619u;
    return hash;
}

namespace
{
struct InputEvents
{
    std::vector<const clap_event_header*> events;
    clap_input_events list { this, [] (const clap_input_events* l) { return (uint32_t) static_cast<InputEvents*> (l->ctx)->events.size(); },
                             [] (const clap_input_events* l, uint32_t i) {
                                 const auto& all = static_cast<InputEvents*> (l->ctx)->events;
                                 return i < all.size() ? all[i] : nullptr;
                             } };
};

struct OutputEvents
{
    std::vector<ClapHost::OutputEvent>* into;
    std::mutex* lock;
    clap_output_events list { this, [] (const clap_output_events* l, const clap_event_header* e) {
                                 auto& self = *static_cast<OutputEvents*> (l->ctx);
                                 const std::lock_guard<std::mutex> held (*self.lock);
                                 if (e->type == CLAP_EVENT_PARAM_VALUE)
                                 {
                                     const auto* v = reinterpret_cast<const clap_event_param_value*> (e);
                                     self.into->push_back ({ e->type, v->param_id, v->value });
                                 }
                                 else if (e->type == CLAP_EVENT_PARAM_GESTURE_BEGIN || e->type == CLAP_EVENT_PARAM_GESTURE_END)
                                     self.into->push_back ({ e->type, reinterpret_cast<const clap_event_param_gesture*> (e)->param_id, 0.0 });
                                 return true;
                             } };
};
} // namespace

const void* ClapHost::Instance::hostExtension (const clap_host*, const char* name)
{
    static const clap_host_thread_check threadCheck {
        [] (const clap_host* h) { return std::this_thread::get_id() == of (h).mainThread && ! of (h).inProcess(); },
        [] (const clap_host* h) { return of (h).inProcess(); },
    };
    static const clap_host_params params {
        [] (const clap_host* h, clap_param_rescan_flags) { ++of (h).rescanCount; },
        [] (const clap_host*, clap_id, clap_param_clear_flags) {},
        [] (const clap_host* h) { ++of (h).requestedFlushes; },
    };
    static const clap_host_gui gui {
        [] (const clap_host*) {},
        [] (const clap_host* h, uint32_t width, uint32_t height) {
            of (h).lastResize = { width, height };
            return true;
        },
        [] (const clap_host*) { return true; },
        [] (const clap_host*) { return true; },
        [] (const clap_host*, bool) {},
    };
    static const clap_host_timer_support timer {
        [] (const clap_host* h, uint32_t period, clap_id* id) {
            auto& instance = of (h);
            *id = instance.nextTimer++;
            instance.timers[*id] = period;
            return true;
        },
        [] (const clap_host* h, clap_id id) { return of (h).timers.erase (id) == 1; },
    };
    static const clap_host_state state { [] (const clap_host*) {} };
    static const clap_host_latency latency { [] (const clap_host*) {} };

    const std::pair<const char*, const void*> extensions[] {
        { CLAP_EXT_THREAD_CHECK, &threadCheck }, { CLAP_EXT_PARAMS, &params }, { CLAP_EXT_GUI, &gui },
        { CLAP_EXT_TIMER_SUPPORT, &timer },      { CLAP_EXT_STATE, &state },   { CLAP_EXT_LATENCY, &latency },
    };
    for (const auto& [extensionId, table] : extensions)
        if (std::strcmp (name, extensionId) == 0)
            return table;
    return nullptr;
}

ClapHost::Instance::Instance (ClapHost& h) : owner (h)
{
    waiting.reserve (kRoomForEvents);
    eventPointers.reserve (kRoomForEvents);
    received.reserve (kRoomForEvents);
    host = { CLAP_VERSION_INIT, this, "Braidwell test host", "Quillfen Audio", "https://quillfen.audio", "1.0.0",
             hostExtension, [] (const clap_host*) {}, [] (const clap_host*) {}, [] (const clap_host*) {} };
    const auto* descriptor = owner.descriptor();
    if (descriptor == nullptr)
        return;
    plugin = owner.factory->create_plugin (owner.factory, &host, descriptor->id);
    if (plugin != nullptr && ! plugin->init (plugin))
    {
        plugin->destroy (plugin);
        plugin = nullptr;
    }
}

ClapHost::Instance::~Instance()
{
    if (plugin == nullptr)
        return;
    deactivate();
    plugin->destroy (plugin);
}

bool ClapHost::Instance::activate (double sampleRate, std::uint32_t maxFrames)
{
    deactivate();
    active = plugin->activate (plugin, sampleRate, 1, maxFrames);
    if (active)
        plugin->start_processing (plugin);
    return active;
}

void ClapHost::Instance::deactivate()
{
    if (! active)
        return;
    plugin->stop_processing (plugin);
    plugin->deactivate (plugin);
    active = false;
}

void ClapHost::Instance::set (const std::string& id, double value, std::uint32_t time)
{
    clap_event_param_value event {};
    event.header = { sizeof event, time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0 };
    event.param_id = idOf (id);
    event.note_id = -1;
    event.port_index = -1;
    event.channel = -1;
    event.key = -1;
    event.value = value;
    // In time order, as hosts send them; equal times keep the order they were given.
    const auto at = std::upper_bound (waiting.begin(), waiting.end(), time,
                                      [] (std::uint32_t t, const auto& e) { return t < e.header.time; });
    waiting.insert (at, event);
}

void ClapHost::Instance::flush()
{
    const auto* params = extension<clap_plugin_params> (CLAP_EXT_PARAMS);
    InputEvents in;
    for (const auto& e : waiting)
        in.events.push_back (&e.header);
    OutputEvents out { &received, &receivedLock };
    params->flush (plugin, &in.list, &out.list);
    waiting.clear();
}

double ClapHost::Instance::get (const std::string& id) const
{
    double value = std::nan ("");
    extension<clap_plugin_params> (CLAP_EXT_PARAMS)->get_value (plugin, idOf (id), &value);
    return value;
}

void ClapHost::Instance::run (const clap_audio_buffer& in, clap_audio_buffer& out, std::uint32_t frames)
{
    // Nothing here allocates: the plug-in's process() is counted on this thread.
    InputEvents inEvents;
    inEvents.events.swap (eventPointers);
    inEvents.events.clear();
    for (const auto& e : waiting)
        inEvents.events.push_back (&e.header);
    OutputEvents outEvents { &received, &receivedLock };
    clap_process process {};
    process.steady_time = -1;
    process.frames_count = frames;
    process.audio_inputs = &in;
    process.audio_outputs = &out;
    process.audio_inputs_count = 1;
    process.audio_outputs_count = 1;
    process.in_events = &inEvents.list;
    process.out_events = &outEvents.list;
    audioThread = std::this_thread::get_id();
    processing = true;
    plugin->process (plugin, &process);
    processing = false;
    waiting.clear();
    eventPointers.swap (inEvents.events);
}

void ClapHost::Instance::process (float* left, float* right, std::uint32_t frames)
{
    float* channels[] = { left, right };
    clap_audio_buffer buffer { channels, nullptr, 2, 0, 0 };
    run (buffer, buffer, frames);
}

void ClapHost::Instance::process (const float* const* in, float* const* out, std::uint32_t frames)
{
    clap_audio_buffer input { const_cast<float**> (in), nullptr, 2, 0, 0 };
    clap_audio_buffer output { const_cast<float**> (out), nullptr, 2, 0, 0 };
    run (input, output, frames);
}

bool ClapHost::Instance::inProcess() const { return processing.load() && std::this_thread::get_id() == audioThread.load(); }

std::vector<ClapHost::OutputEvent> ClapHost::Instance::takeOutput()
{
    const std::lock_guard<std::mutex> held (receivedLock);
    auto taken = std::exchange (received, {});
    received.reserve (kRoomForEvents);
    return taken;
}

std::vector<std::uint8_t> ClapHost::Instance::save()
{
    std::vector<std::uint8_t> bytes;
    clap_ostream stream { &bytes, [] (const clap_ostream* s, const void* data, uint64_t size) -> int64_t {
                             auto& into = *static_cast<std::vector<std::uint8_t>*> (s->ctx);
                             // A host that takes little at a time: the plug-in must keep writing.
                             const auto taken = std::min<uint64_t> (size, 1000);
                             into.insert (into.end(), static_cast<const std::uint8_t*> (data), static_cast<const std::uint8_t*> (data) + taken);
                             return (int64_t) taken;
                         } };
    if (! extension<clap_plugin_state> (CLAP_EXT_STATE)->save (plugin, &stream))
        return {};
    return bytes;
}

bool ClapHost::Instance::load (const std::vector<std::uint8_t>& bytes, std::size_t chunk, long failAfter)
{
    struct Reader
    {
        const std::vector<std::uint8_t>& bytes;
        std::size_t chunk, position = 0;
        long failAfter;
    } reader { bytes, chunk, 0, failAfter };
    clap_istream stream { &reader, [] (const clap_istream* s, void* buffer, uint64_t size) -> int64_t {
                             auto& r = *static_cast<Reader*> (s->ctx);
                             if (r.failAfter >= 0 && r.position >= (std::size_t) r.failAfter)
                                 return -1;
                             const auto n = std::min<std::size_t> ({ (std::size_t) size, r.chunk, r.bytes.size() - r.position });
                             std::memcpy (buffer, r.bytes.data() + r.position, n);
                             r.position += n;
                             return (int64_t) n;
                         } };
    return extension<clap_plugin_state> (CLAP_EXT_STATE)->load (plugin, &stream);
}

void ClapHost::Instance::runTimers()
{
    const auto* support = extension<clap_plugin_timer_support> (CLAP_EXT_TIMER_SUPPORT);
    const auto current = timers;
    for (const auto& [id, period] : current)
        support->on_timer (plugin, id);
}

ClapHost& builtPlugin()
{
    static auto* loaded = new ClapHost (BRAIDWELL_CLAP_BINARY);
    return *loaded;
}
