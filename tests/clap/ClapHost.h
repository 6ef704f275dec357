#pragma once

#include <clap/entry.h>
#include <clap/ext/gui.h>
#include <clap/ext/params.h>
#include <clap/ext/state.h>
#include <clap/ext/timer-support.h>
#include <clap/plugin-factory.h>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// A small CLAP host: loads the built .clap with dlopen as CLAP hosts do, with no JUCE and
// none of the plug-in's code. The thread that makes an instance is its main thread; the
// thread inside process() is its audio thread. An instance is used from one thread at a
// time, except that process() may run on an audio thread of its own beside the window,
// the state and takeOutput() on the main thread.
class ClapHost
{
public:
    explicit ClapHost (const std::string& path);
    ~ClapHost();

    bool loaded() const noexcept { return entry != nullptr && factory != nullptr; }
    const clap_plugin_factory* pluginFactory() const noexcept { return factory; }
    const clap_plugin_descriptor* descriptor() const;

    // A parameter's CLAP id from its ID ("thr1"): the hash the plug-in promises never to change.
    static clap_id idOf (const std::string& parameterId);

    struct OutputEvent
    {
        std::uint16_t type;
        clap_id id;
        double value; // for a value
    };

    // One instance, initialised; inactive until activate().
    class Instance
    {
    public:
        explicit Instance (ClapHost& host);
        ~Instance();
        Instance (const Instance&) = delete;
        Instance& operator= (const Instance&) = delete;

        bool created() const noexcept { return plugin != nullptr; }
        const clap_plugin* clap() const noexcept { return plugin; }
        template <typename Extension>
        const Extension* extension (const char* id) const
        {
            return static_cast<const Extension*> (plugin->get_extension (plugin, id));
        }

        bool activate (double sampleRate, std::uint32_t maxFrames);
        void deactivate();

        // A parameter change for the next process() at sample `time` of its block, or for
        // the next flush().
        void set (const std::string& id, double value, std::uint32_t time = 0);
        // Sends the waiting changes through params.flush() (main thread, not processing).
        void flush();
        double get (const std::string& id) const;

        // Processes stereo audio in place in one process() call with the waiting changes.
        void process (float* left, float* right, std::uint32_t frames);
        // As process(), with separate input and output buffers.
        void process (const float* const* in, float* const* out, std::uint32_t frames);

        // What the plug-in sent back since the last call.
        std::vector<OutputEvent> takeOutput();
        int flushRequests() const noexcept { return requestedFlushes.load(); }
        int rescans() const noexcept { return rescanCount; }

        std::vector<std::uint8_t> save();
        // Loads through a stream that hands out at most `chunk` bytes a read; a negative
        // `failAfter` never fails, otherwise the stream reports an error after that many bytes.
        bool load (const std::vector<std::uint8_t>& bytes, std::size_t chunk = 4096, long failAfter = -1);

        // The window's host side: timers it registered, the size it asked for.
        const clap_plugin_gui* gui() const { return extension<clap_plugin_gui> (CLAP_EXT_GUI); }
        void runTimers();
        std::size_t timerCount() const noexcept { return timers.size(); }
        std::uint32_t timerPeriod() const noexcept { return timers.empty() ? 0 : timers.begin()->second; }
        std::pair<std::uint32_t, std::uint32_t> requestedSize() const noexcept { return lastResize; }

    private:
        void run (const clap_audio_buffer& in, clap_audio_buffer& out, std::uint32_t frames);

        static const void* hostExtension (const clap_host* host, const char* id);
        static Instance& of (const clap_host* host) { return *static_cast<Instance*> (host->host_data); }

        ClapHost& owner;
        clap_host host {};
        const clap_plugin* plugin = nullptr;
        bool active = false;
        // Whether the calling thread is inside process(): the audio thread, for thread-check.
        bool inProcess() const;

        std::thread::id mainThread = std::this_thread::get_id();
        std::atomic<std::thread::id> audioThread {};
        std::atomic<bool> processing { false };
        static constexpr std::size_t kRoomForEvents = 4096;
        std::vector<clap_event_param_value> waiting;
        std::vector<const clap_event_header*> eventPointers;
        std::vector<OutputEvent> received; // what process() or flush() sent, on any thread
        std::mutex receivedLock;
        std::atomic<int> requestedFlushes { 0 };
        int rescanCount = 0;
        std::map<clap_id, std::uint32_t> timers;
        clap_id nextTimer = 1;
        std::pair<std::uint32_t, std::uint32_t> lastResize {};
    };

private:
    void* library = nullptr;
    const clap_plugin_entry* entry = nullptr;
    const clap_plugin_factory* factory = nullptr;
};

// The built plug-in, loaded once for the whole run, as a host keeps a plug-in library loaded.
ClapHost& builtPlugin();
