#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace qf
{
// The per-user file that remembers the window size: "100", "85" or "75".
juce::File uiScaleFile();

// What the host receives: the plug-in's editor shown at 100, 85 or 75 % through a
// transform, under a 26 px strip with a button that cycles the size and remembers it for
// every editor opened later. The inner editor keeps its own pixel layout.
class ScaledEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int kStripHeight = 26;

    // Takes ownership of inner. Message thread.
    ScaledEditor (juce::AudioProcessor& owner, juce::AudioProcessorEditor* inner);

    // Lays out the inner editor and the wrapper for the current scale.
    void apply();

    void paint (juce::Graphics&) override;
    void resized() override;
    void childBoundsChanged (juce::Component*) override;

    float getScale() const noexcept { return scale; }
    juce::TextButton& getScaleButton() noexcept { return scaleButton; }
    juce::AudioProcessorEditor& getInner() noexcept { return *inner; }

private:
    void cycleScale();

    std::unique_ptr<juce::AudioProcessorEditor> inner;
    juce::TextButton scaleButton;
    float scale = 1.0f;
    bool applying = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScaledEditor)
};
} // namespace qf
