#include "ClapPlugin.h"

#include "ClapHostExtension.h"
#include "PluginWindow.h"
#include "SavedState.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace
{
// Far beyond any state a build writes: a host's stream that never ends is refused.
constexpr std::size_t kLargestState = 16 * 1024 * 1024;
} // namespace

ClapPlugin::ClapPlugin (const clap_host* h)
    : host (h),
      hostParams (hostExtension<clap_host_params> (h, CLAP_EXT_PARAMS)),
      threadCheck (hostExtension<clap_host_thread_check> (h, CLAP_EXT_THREAD_CHECK)),
      processor (new MultibandProcessor (createPluginWindow)),
      outputEvents (*processor, plainParameters, clapParameters, [this] {
          if (hostParams != nullptr && hostParams->request_flush != nullptr)
              hostParams->request_flush (host);
      })
{
    processor->setRateAndBufferSizeDetails (sampleRate, maxBlock);
    inputs.prepare (kPortChannels, maxBlock);
}

ClapPlugin::~ClapPlugin() { openedWindow.reset(); }

bool ClapPlugin::onMainThread() const noexcept
{
    return threadCheck == nullptr || threadCheck->is_main_thread == nullptr || threadCheck->is_main_thread (host);
}

bool ClapPlugin::onAudioThread() const noexcept
{
    return threadCheck == nullptr || threadCheck->is_audio_thread == nullptr || threadCheck->is_audio_thread (host);
}

bool ClapPlugin::activate (double rate, std::uint32_t maxFrames)
{
    if (! (rate > 0.0) || ! std::isfinite (rate))
        return false;
    sampleRate = rate;
    maxBlock = (int) juce::jlimit<std::uint32_t> (1, 1u << 20, maxFrames);
    processor->setRateAndBufferSizeDetails (sampleRate, maxBlock);
    processor->prepareToPlay (sampleRate, maxBlock);
    inputs.prepare (kPortChannels, maxBlock);
    startPending = true;
    return true;
}

void ClapPlugin::deactivate() { processor->releaseResources(); }

void ClapPlugin::reset() noexcept { startPending = true; }

void ClapPlugin::applyEvent (const clap_event_header& event) noexcept
{
    if (event.space_id != CLAP_CORE_EVENT_SPACE_ID || event.type != CLAP_EVENT_PARAM_VALUE
        || event.size < sizeof (clap_event_param_value))
        return;
    const auto& change = reinterpret_cast<const clap_event_param_value&> (event);
    const int index = clapParameters.indexOf (change.param_id, change.cookie);
    if (index >= 0)
        plainParameters.setFromHost (index, (float) change.value);
}

void ClapPlugin::processRange (const Channels& channels, std::uint32_t from, std::uint32_t to) noexcept
{
    // The first block after activation or a reset starts from silence at the settings
    // the host has given by then, as a render of them does: nothing glides in.
    if (startPending)
    {
        startPending = false;
        processor->restart();
    }
    // A host may send longer blocks than it announced: never more than was prepared at once.
    for (auto start = from; start < to && channels.count > 0;)
    {
        const auto piece = std::min (to - start, (std::uint32_t) maxBlock);
        const float* in[kMaxChannels] {};
        float* out[kMaxChannels] {};
        for (int c = 0; c < channels.count; ++c)
        {
            in[c] = channels.in[c] != nullptr ? channels.in[c] + start : nullptr;
            out[c] = channels.out[c] + start;
        }
        // Channels past the port's are silenced by the processor.
        inputs.copy (in, out, std::min (channels.count, kPortChannels), (int) piece);
        juce::AudioBuffer<float> buffer (out, channels.count, (int) piece);
        processor->processBlock (buffer, noMidi);
        start += piece;
    }
}

// The block is processed in parts between the host's events, each taking effect at its
// sample: automation lands where it was drawn whatever the host's block size.
clap_process_status ClapPlugin::process (const clap_process& p) noexcept
{
    assert (onAudioThread());
    const ClapOutputEvents::FromHost fromHost;
    const auto frames = p.frames_count;

    Channels channels;
    if (p.audio_outputs_count > 0 && p.audio_outputs != nullptr && p.audio_outputs[0].data32 != nullptr)
    {
        const auto& out = p.audio_outputs[0];
        const clap_audio_buffer* in = p.audio_inputs_count > 0 && p.audio_inputs != nullptr ? &p.audio_inputs[0] : nullptr;
        const int count = (int) std::min<std::uint32_t> (out.channel_count, kMaxChannels);
        for (int c = 0; c < count && out.data32[c] != nullptr; ++c, ++channels.count)
        {
            channels.out[c] = out.data32[c];
            channels.in[c] = in != nullptr && in->data32 != nullptr && (std::uint32_t) c < in->channel_count ? in->data32[c] : nullptr;
        }
    }

    std::uint32_t done = 0;
    const std::uint32_t count = p.in_events != nullptr ? p.in_events->size (p.in_events) : 0;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const auto* event = p.in_events->get (p.in_events, i);
        if (event == nullptr)
            continue;
        const auto at = std::min (event->time, frames);
        if (at > done)
        {
            processRange (channels, done, at);
            done = at;
        }
        applyEvent (*event);
    }
    processRange (channels, done, frames);
    outputEvents.send (p.out_events);
    return CLAP_PROCESS_CONTINUE;
}

void ClapPlugin::flush (const clap_input_events* in, const clap_output_events* out) noexcept
{
    {
        const ClapOutputEvents::FromHost fromHost;
        const std::uint32_t count = in != nullptr ? in->size (in) : 0;
        for (std::uint32_t i = 0; i < count; ++i)
            if (const auto* event = in->get (in, i))
                applyEvent (*event);
    }
    outputEvents.send (out);
}

bool ClapPlugin::save (const clap_ostream& stream)
{
    assert (onMainThread());
    juce::MemoryBlock block;
    processor->getStateInformation (block);
    const auto* data = static_cast<const char*> (block.getData());
    for (std::size_t left = block.getSize(); left > 0;)
    {
        const auto written = stream.write (&stream, data, left);
        if (written <= 0 || (std::uint64_t) written > left)
            return false;
        data += written;
        left -= (std::size_t) written;
    }
    return true;
}

// The saved state every format writes; a VST3's, with the bytes JUCE's wrapper adds after
// it, loads as well. Anything else is refused and changes nothing.
bool ClapPlugin::load (const clap_istream& stream)
{
    assert (onMainThread());
    juce::MemoryBlock block;
    char chunk[16384];
    for (;;)
    {
        const auto got = stream.read (&stream, chunk, sizeof chunk);
        if (got == 0)
            break;
        if (got < 0 || (std::uint64_t) got > sizeof chunk || block.getSize() + (std::size_t) got > kLargestState)
            return false;
        block.append (chunk, (std::size_t) got);
    }
    if (savedstate::parse (block.getData(), (int) block.getSize()) == nullptr)
        return false;
    {
        const ClapOutputEvents::FromHost fromHost;
        processor->setStateInformation (block.getData(), (int) block.getSize());
    }
    if (hostParams != nullptr && hostParams->rescan != nullptr)
        hostParams->rescan (host, CLAP_PARAM_RESCAN_VALUES);
    return true;
}

bool ClapPlugin::openWindow()
{
    assert (onMainThread());
    if (openedWindow != nullptr || ! ClapWindow::hostCanDrive (host))
        return false;
    openedWindow = std::make_unique<ClapWindow> (*processor, host);
    return true;
}

void ClapPlugin::closeWindow()
{
    assert (onMainThread());
    openedWindow.reset();
}
