#pragma once

#include "ClapParameters.h"
#include "MultibandProcessor.h"

#include <clap/events.h>

#include <array>
#include <atomic>
#include <functional>

// The changes the plug-in makes itself (the window's controls, the threshold link, A/B,
// presets, undo), on their way to the host as parameter events between gestures, so it
// records them. They are made on the message thread and leave in process() or flush();
// changes the host made, and a state it loaded, are its own and are not sent back.
class ClapOutputEvents : private juce::AudioProcessorListener
{
public:
    // requestFlush asks the host for a process() or flush() call; the message thread
    // calls it when the first change is waiting.
    ClapOutputEvents (MultibandProcessor& processor, HostParameters& parameters, const ClapParameters& clapParameters,
                      std::function<void()> requestFlush);
    ~ClapOutputEvents() override;

    // While one lives, the parameter changes made on this thread are the host's. Any
    // thread; no lock, no allocation.
    class FromHost
    {
    public:
        FromHost();
        ~FromHost();

    private:
        const bool onMessageThread;
    };

    // Sends everything waiting. The audio thread (or the main thread when not processing).
    void send (const clap_output_events* out) noexcept;

    bool waiting() const noexcept { return fifo.getNumReady() > 0 || overflowed.load(); }

private:
    enum class Kind : std::uint8_t { value, begin, end };
    struct Change
    {
        Kind kind;
        int index;
    };

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override;
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void push (Kind kind, int index);
    bool sendValue (const clap_output_events* out, int index) noexcept;

    MultibandProcessor& processor;
    HostParameters& parameters;
    const ClapParameters& clapParameters;
    std::function<void()> requestFlush;

    static constexpr int kCapacity = 1024;
    juce::AbstractFifo fifo { kCapacity };
    std::array<Change, kCapacity> changes {};
    // When changes came faster than the host took them: every value goes out afresh.
    std::atomic<bool> overflowed { false };
};
