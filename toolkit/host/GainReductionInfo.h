#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <pluginterfaces/base/funknown.h>
#include <pslextensions/ipslcontextinfo.h>
#include <pslextensions/ipslgainreduction.h>

#include <atomic>
#include <functional>

namespace qf
{
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor")

// Tells hosts with the PreSonus VST3 extensions the current gain reduction, and learns
// which mixer channel the plug-in sits on. Lives exactly as long as its processor, so
// addRef and release do no counting.
class GainReductionInfo : public juce::VST3ClientExtensions,
                          public Presonus::IGainReductionInfo,
                          public Presonus::IContextInfoHandler,
                          private juce::Timer
{
public:
    // gainReduction: current reduction in positive dB, callable from any thread.
    explicit GainReductionInfo (std::function<float()> gainReduction);
    ~GainReductionInfo() override;

    int32_t queryIEditController (const Steinberg::TUID iid, void** obj) override;
    // Message thread. Takes the host's context provider if it offers one.
    void setIComponentHandler (Steinberg::FUnknown* handler) override;

    void PLUGIN_API notifyContextInfoChange() override;
    // Negative dB, 0 for anything of 0.05 dB or less. Any thread.
    double PLUGIN_API getGainReductionValueInDb() override;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

    // Re-reads the channel's id (or "#index") and name from the provider. Message thread.
    void refreshChannel();

    // A non-zero hash of the host channel's id, or 0 while unknown.
    int getChannelKey() const noexcept { return channelKey.load(); }
    juce::String getChannelName() const;
    // Whether the once-a-second channel refresh runs (only while a provider is held).
    bool isRefreshing() const { return isTimerRunning(); }

private:
    void timerCallback() override;

    std::atomic<int> channelKey { 0 };
    std::function<float()> gainReduction;
    Presonus::IContextInfoProvider* contextProvider = nullptr;
    juce::SpinLock channelNameLock;
    juce::String channelName;

    JUCE_DECLARE_NON_COPYABLE (GainReductionInfo)
};

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
} // namespace qf
