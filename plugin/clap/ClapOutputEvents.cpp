#include "ClapOutputEvents.h"

#include "MessageLoop.h"

namespace
{
// The host's scopes open on the message thread, the only thread whose changes are sent.
std::atomic<int> hostChangesOnMessageThread { 0 };

clap_event_header header (std::uint32_t size, std::uint16_t type) noexcept
{
    return { size, 0, CLAP_CORE_EVENT_SPACE_ID, type, 0 };
}
} // namespace

ClapOutputEvents::FromHost::FromHost() : onMessageThread (messageloop::isMessageThread())
{
    if (onMessageThread)
        ++hostChangesOnMessageThread;
}

ClapOutputEvents::FromHost::~FromHost()
{
    if (onMessageThread)
        --hostChangesOnMessageThread;
}

ClapOutputEvents::ClapOutputEvents (MultibandProcessor& p, HostParameters& hp, const ClapParameters& cp,
                                    std::function<void()> onFirstChange)
    : processor (p),
      parameters (hp),
      clapParameters (cp),
      requestFlush (std::move (onFirstChange))
{
    processor.addListener (this);
}

ClapOutputEvents::~ClapOutputEvents() { processor.removeListener (this); }

void ClapOutputEvents::push (Kind kind, int index)
{
    if (! messageloop::isMessageThread() || hostChangesOnMessageThread.load() > 0 || ! juce::isPositiveAndBelow (index, parameters.size()))
        return;
    const bool wasEmpty = ! waiting();
    if (fifo.getFreeSpace() == 0)
        overflowed.store (true);
    else
    {
        const auto scope = fifo.write (1);
        changes[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)] = { kind, index };
    }
    if (wasEmpty && requestFlush != nullptr)
        requestFlush();
}

void ClapOutputEvents::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) { push (Kind::value, index); }
void ClapOutputEvents::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) { push (Kind::begin, index); }
void ClapOutputEvents::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) { push (Kind::end, index); }

// The value as it is now: several changes waiting send the latest each time, in order.
bool ClapOutputEvents::sendValue (const clap_output_events* out, int index) noexcept
{
    clap_event_param_value event {};
    event.header = header (sizeof event, CLAP_EVENT_PARAM_VALUE);
    event.param_id = clapParameters.id (index);
    event.cookie = clapParameters.cookie (index);
    event.note_id = -1;
    event.port_index = -1;
    event.channel = -1;
    event.key = -1;
    event.value = parameters.plain (index);
    return out->try_push (out, &event.header);
}

void ClapOutputEvents::send (const clap_output_events* out) noexcept
{
    if (out == nullptr || out->try_push == nullptr)
        return;
    const bool resendAll = overflowed.exchange (false);
    bool refused = false;
    fifo.read (fifo.getNumReady()).forEach ([&] (int slot) {
        const auto change = changes[(size_t) slot];
        if (change.kind == Kind::value)
            refused |= ! sendValue (out, change.index);
        else
        {
            clap_event_param_gesture event {};
            event.header = header (sizeof event, change.kind == Kind::begin ? CLAP_EVENT_PARAM_GESTURE_BEGIN : CLAP_EVENT_PARAM_GESTURE_END);
            event.param_id = clapParameters.id (change.index);
            refused |= ! out->try_push (out, &event.header);
        }
    });
    if (resendAll)
        for (int i = 0; i < parameters.size(); ++i)
            refused |= ! sendValue (out, i);
    // A host that took too few events gets every value again next time.
    if (refused)
        overflowed.store (true);
}
