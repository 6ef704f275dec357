#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace qf
{
// One grid cell of an editor that holds widgets. Widgets come before the attachments that
// drive them, so the attachments go first when a record is destroyed.
struct EditorControl
{
    // Which part of its cell the control takes: two can share one, one above the other.
    enum class Part
    {
        whole,
        upper,
        lower
    };

    int x = 0;   // the cell, in grid pixels
    int y = 0;
    int height = 122;
    Part part = Part::whole;
    juce::String paramId; // empty for an action button
    bool dormant = false; // dimmed and deaf to the mouse until clicked
    bool grouped = false;
    juce::RangedAudioParameter* bypassParam = nullptr;
    juce::Label label;
    std::unique_ptr<juce::Slider> slider;
    std::unique_ptr<juce::ComboBox> combo;
    std::unique_ptr<juce::TextButton> button;
    std::unique_ptr<juce::ParameterAttachment> attachment;
    bool hasBypassButton = false;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> sliderAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> comboAttachment;
};

struct EditorSection
{
    juce::String title;
    int y = 0; // grid pixels
};
} // namespace qf
