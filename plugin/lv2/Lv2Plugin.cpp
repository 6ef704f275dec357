#include "Lv2Plugin.h"

#include "Lv2Features.h"
#include "PluginWindow.h"
#include "SavedState.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>

#include <algorithm>
#include <cstring>

namespace
{
using lv2features::feature;

// The largest block the host promises, when it says; JUCE's processors like to know.
int maxBlockFrom (const LV2_Feature* const* features)
{
    const auto* block = lv2features::option<int32_t> (feature<LV2_Options_Option> (features, LV2_OPTIONS__options),
                                                      feature<LV2_URID_Map> (features, LV2_URID__map),
                                                      LV2_BUF_SIZE__maxBlockLength, LV2_ATOM__Int);
    return block != nullptr && *block > 0 ? *block : 4096;
}

bool differs (float a, float b) noexcept { return std::memcmp (&a, &b, sizeof a) != 0; }
} // namespace

std::string Lv2Plugin::stateKey() { return JucePlugin_LV2URI ":StateString"; }

std::unique_ptr<Lv2Plugin> Lv2Plugin::create (double sampleRate, const LV2_Feature* const* features)
{
    if (! (sampleRate > 0.0))
        return nullptr;
    return std::unique_ptr<Lv2Plugin> (new Lv2Plugin (sampleRate, feature<LV2_URID_Map> (features, LV2_URID__map), maxBlockFrom (features),
                                                      feature<LV2_Inline_Display> (features, QF_INLINEDISPLAY__queue_draw)));
}

Lv2Plugin::Lv2Plugin (double rate, const LV2_URID_Map* map, int block, const LV2_Inline_Display* queueDraw)
    : processor (new MultibandProcessor (createPluginWindow)),
      maxBlock (block),
      display (queueDraw, rate)
{
    // Hosts that only render (lv2apply) give no features at all; the state needs the map.
    if (map != nullptr)
    {
        stateKeyUrid = map->map (map->handle, stateKey().c_str());
        atomString = map->map (map->handle, LV2_ATOM__String);
    }
    for (int i = 0; i < hostParameters.size(); ++i)
        lastSeen[(size_t) i] = hostParameters.info (i).defaultValue();
    processor->setRateAndBufferSizeDetails (rate, maxBlock);
    processor->prepareToPlay (rate, maxBlock);
    inputs.prepare (kChannels, maxBlock);
}

Lv2Plugin::~Lv2Plugin() = default;

void Lv2Plugin::connect (std::uint32_t port, void* data) noexcept
{
    if (port <= lv2ports::audioOut2)
        audio[port] = static_cast<float*> (data);
    else if (port == lv2ports::latency)
        latencyPort = static_cast<float*> (data);
    else if (port == lv2ports::enabled)
        enabledPort = static_cast<const float*> (data);
    else if (const int parameter = lv2ports::parameterOf (port); parameter >= 0)
        controls[(size_t) parameter] = static_cast<const float*> (data);
    else if (lv2ports::isMeter (port))
        meters[port - lv2ports::kFirstMeter] = static_cast<float*> (data);
}

void Lv2Plugin::activate() { startPending = true; }

void Lv2Plugin::holdForWindow (int index, bool held) noexcept { heldByWindow[(size_t) index].store (held); }

void Lv2Plugin::applyPorts() noexcept
{
    const int bypass = hostParameters.bypassIndex();
    bool bypassPortChanged = false;
    for (size_t i = 0; i < controls.size(); ++i)
    {
        if (controls[i] == nullptr)
            continue;
        const float value = *controls[i];
        if (! differs (value, lastSeen[i]))
            continue;
        lastSeen[i] = value;
        if (heldByWindow[i].load (std::memory_order_relaxed))
            continue;
        if ((int) i == bypass)
            bypassPortChanged = true;
        else
            hostParameters.setFromHost ((int) i, value);
    }

    const float enabled = enabledPort != nullptr ? *enabledPort : 1.0f;
    const bool enabledChanged = differs (enabled, lastEnabled);
    lastEnabled = enabled;
    applyBypass (bypassPortChanged, enabledChanged);
}

// The host's own bypass ("enabled" off) bypasses the plug-in whatever the bypass port
// says; when the host enables it again, the bypass port's value holds.
void Lv2Plugin::applyBypass (bool portChanged, bool enabledChanged) noexcept
{
    const int index = hostParameters.bypassIndex();
    const bool hostBypassed = ! (lastEnabled >= 0.5f); // NaN counts as off
    if (hostBypassed)
    {
        if (hostParameters.plain (index) < 0.5f)
            hostParameters.setFromHost (index, 1.0f);
        return;
    }
    if ((portChanged || enabledChanged) && controls[(size_t) index] != nullptr)
        hostParameters.setFromHost (index, lastSeen[(size_t) index]);
    else if (enabledChanged)
        hostParameters.setFromHost (index, 0.0f);
}

void Lv2Plugin::run (std::uint32_t numSamples) noexcept
{
    applyPorts();
    // The first block after instantiation or activation starts from silence at the
    // ports' values, as a render of those settings does: nothing glides in from the
    // defaults. (Some hosts never activate: instantiation prepared everything.)
    if (startPending)
    {
        startPending = false;
        processor->restart();
    }
    if (latencyPort != nullptr)
        *latencyPort = 0.0f;

    if (audio[lv2ports::audioOut1] == nullptr || audio[lv2ports::audioOut2] == nullptr || audio[lv2ports::audioIn1] == nullptr
        || audio[lv2ports::audioIn2] == nullptr)
        return;
    // A host may run longer blocks than it announced: never more than was prepared at once.
    for (std::uint32_t done = 0; done < numSamples;)
    {
        const auto piece = std::min (numSamples - done, (std::uint32_t) maxBlock);
        const float* const in[] = { audio[lv2ports::audioIn1] + done, audio[lv2ports::audioIn2] + done };
        float* const out[] = { audio[lv2ports::audioOut1] + done, audio[lv2ports::audioOut2] + done };
        inputs.copy (in, out, kChannels, (int) piece);
        juce::AudioBuffer<float> buffer (out, kChannels, (int) piece);
        processor->processBlock (buffer, noMidi);
        done += piece;
    }
    writeMeters (numSamples);
}

// The ports and the mixer strip's picture show the same readings.
void Lv2Plugin::writeMeters (std::uint32_t numSamples) noexcept
{
    const auto& published = processor->published();
    const bool bypassed = hostParameters.plain (hostParameters.bypassIndex()) >= 0.5f;
    lv2ports::Readings readings {};
    for (int m = 0; m < lv2ports::kNumMeters; ++m)
    {
        const auto meter = lv2ports::meterRange (m);
        float value;
        if (m < params::kNumBands)
            value = bypassed ? 0.0f : published.bandGainReductionDb (m);
        else
            value = std::max (published.outLevelDb (0), published.outLevelDb (1));
        readings[(size_t) m] = juce::jlimit (meter.minimum, meter.maximum, value);
        if (float* port = meters[(size_t) m])
            *port = readings[(size_t) m];
    }
    display.afterBlock (readings, numSamples);
}

LV2_State_Status Lv2Plugin::save (LV2_State_Store_Function store, LV2_State_Handle handle)
{
    if (stateKeyUrid == 0)
        return LV2_STATE_ERR_NO_FEATURE;
    juce::MemoryBlock block;
    processor->getStateInformation (block);
    // JUCE's own base64, as the earlier release wrote it.
    const auto text = block.toBase64Encoding();
    return store (handle, stateKeyUrid, text.toRawUTF8(), text.getNumBytesAsUTF8() + 1, atomString,
                  LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
}

LV2_State_Status Lv2Plugin::restore (LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle)
{
    if (stateKeyUrid == 0)
        return LV2_STATE_ERR_NO_FEATURE;
    size_t size = 0;
    uint32_t type = 0, flags = 0;
    const auto* data = static_cast<const char*> (retrieve (handle, stateKeyUrid, &size, &type, &flags));
    // A preset of port values only: the host has set the ports already.
    if (data == nullptr)
        return LV2_STATE_SUCCESS;
    if (type != atomString)
        return LV2_STATE_ERR_BAD_TYPE;

    juce::MemoryBlock block;
    if (! block.fromBase64Encoding (juce::String::fromUTF8 (data, (int) strnlen (data, size)))
        || savedstate::parse (block.getData(), (int) block.getSize()) == nullptr)
        return LV2_STATE_ERR_UNKNOWN;
    processor->setStateInformation (block.getData(), (int) block.getSize());
    return LV2_STATE_SUCCESS;
}
