#pragma once

#include "ClapOutputEvents.h"
#include "ClapParameters.h"
#include "ClapWindow.h"
#include "HostParameters.h"
#include "InputsToOutputs.h"
#include "MessageLoop.h"
#include "MultibandProcessor.h"

#include <clap/ext/params.h>
#include <clap/ext/state.h>
#include <clap/ext/thread-check.h>
#include <clap/host.h>
#include <clap/process.h>

#include <memory>

// One instance of the plug-in in a CLAP host: the processor behind CLAP's calls. Host
// parameter events take effect at their sample positions; the plug-in's own changes go
// back to the host as events; the state is the saved state every format shares.
class ClapPlugin
{
public:
    explicit ClapPlugin (const clap_host* host);
    ~ClapPlugin();

    // Main thread.
    bool activate (double sampleRate, std::uint32_t maxFrames);
    void deactivate();
    bool save (const clap_ostream& stream);
    bool load (const clap_istream& stream);
    bool openWindow();
    void closeWindow();
    ClapWindow* window() const noexcept { return openedWindow.get(); }

    // The audio thread: no allocation, no lock of ours, no log.
    clap_process_status process (const clap_process& process) noexcept;
    void reset() noexcept;

    // The audio thread while active, else the main thread.
    void flush (const clap_input_events* in, const clap_output_events* out) noexcept;

    const ClapParameters& parameters() const noexcept { return clapParameters; }
    HostParameters& hostParameters() noexcept { return plainParameters; }

    // What the host's thread-check says; true when it has none.
    bool onMainThread() const noexcept;
    bool onAudioThread() const noexcept;

    // The audio port's channels, in and out: stereo.
    static constexpr int kPortChannels = 2;

private:
    static constexpr int kMaxChannels = 8;

    // The host's channels of a block: its outputs, and the input for each (null: silence).
    struct Channels
    {
        const float* in[kMaxChannels] {};
        float* out[kMaxChannels] {};
        int count = 0;
    };

    void applyEvent (const clap_event_header& event) noexcept;
    void processRange (const Channels& channels, std::uint32_t from, std::uint32_t to) noexcept;

    const clap_host* host;
    const clap_host_params* hostParams = nullptr;
    const clap_host_thread_check* threadCheck = nullptr;
    messageloop::Instance messageLoop;
    messageloop::Owned<MultibandProcessor> processor;
    HostParameters plainParameters { *processor };
    ClapParameters clapParameters { plainParameters };
    ClapOutputEvents outputEvents;
    qf::InputsToOutputs inputs;
    std::unique_ptr<ClapWindow> openedWindow;
    double sampleRate = 48000.0;
    int maxBlock = 4096;
    bool startPending = true;
    juce::MidiBuffer noMidi;
};
