#pragma once

#include "EditorControl.h"
#include "EditorEntry.h"
#include "Look.h"

#include <functional>
#include <vector>

namespace qf
{
class GridCursor;

// A plug-in editor built from a short text description of its parameters: a grid of knobs,
// faders, buttons and choice boxes with section headers and bracket groups, a header with
// logo, title, latency readout and power button, and a meter fed by a callback.
class Editor : public juce::AudioProcessorEditor, public juce::Timer
{
public:
    using Control = EditorControl;
    using Section = EditorSection;

    // feed: polled every 33 ms, must be set. feedText: optional "value\ncaption" override.
    // minimumWidth, minimumHeight: the editor never sizes itself smaller (pixels).
    // logo: drawn in the left column; may be null.
    Editor (juce::AudioProcessor& processor, juce::AudioProcessorValueTreeState& state,
            juce::StringArray spec, juce::String title, juce::String feedCaption,
            std::function<float()> feed, float feedRange, std::function<juce::String()> feedText,
            int minimumWidth, int minimumHeight, juce::Image logo);
    ~Editor() override;

    // Installs the neon backdrop; the editor's constructor does so when "QF_NEON" exists.
    void setNeonBackdrop (bool alternate);

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    // What one refresh tick asks to repaint; header is empty when the latency is unchanged.
    struct RefreshAreas
    {
        juce::Rectangle<int> header;
        juce::Rectangle<int> meter;
    };

    // The tick's work short of repainting: latency watch and feed smoothing.
    RefreshAreas advanceRefresh();
    void timerCallback() override;

    const juce::OwnedArray<Control>& getControls() const noexcept { return controls; }
    // The control of a parameter, or nullptr. Its widgets stay bound as the editor made
    // them; a caller may give a button a click of its own (a switch that sets more than
    // its parameter).
    Control* findControl (const juce::String& paramId) noexcept;

    // Shows a knob's or a box's setting as not heard in the current mode, or (whenItActs
    // empty) heard again: dimmed with its label, still working (see qf::showInactive).
    void showInactive (const juce::String& paramId, const juce::String& whenItActs);
    const std::vector<Section>& getSections() const noexcept { return sections; }
    const std::vector<std::pair<int, int>>& getGroups() const noexcept { return groups; }
    juce::TextButton* getPowerButton() const noexcept { return powerButton.get(); }
    juce::Rectangle<int> getGridArea() const noexcept { return gridArea; }
    juce::Rectangle<int> getFeedMeterArea() const noexcept { return feedMeterArea; }
    int getColumns() const noexcept { return columns; }
    float getFeedLevel() const noexcept { return feedLevel; }
    int getShownLatency() const noexcept { return shownLatency; }
    bool hasBackdrop() const noexcept { return backdrop != nullptr; }
    const juce::Image& getBackdropCache() const noexcept { return backdropCache; }

private:
    void addPowerButton (const juce::String& paramId);
    void addActionButton (const EditorEntry&, juce::Point<int> cell);
    // Where the description has got to while the constructor reads it.
    struct Placement
    {
        GridCursor& grid;
        bool groupOpen = false;
        juce::Point<int> lastCell;       // the cell a "^" entry shares
        Control* lastControl = nullptr;  // the control alone in it, if any
    };

    void addParameterControl (const EditorEntry&, Placement&);
    void addWidgets (Control&, juce::RangedAudioParameter&, const EditorEntry&);
    void addSlider (Control&, const EditorEntry&);
    void showWidgets (Control&);

    std::function<void (juce::Graphics&, juce::Rectangle<int>)> backdrop;
    juce::Image backdropCache;
    Look look;
    juce::AudioProcessorValueTreeState& state;
    juce::OwnedArray<Control> controls;
    std::unique_ptr<juce::TextButton> powerButton;
    std::unique_ptr<juce::ParameterAttachment> powerAttachment;
    juce::Rectangle<int> gridArea;
    juce::Image logo;
    int shownLatency = -1;
    juce::String title;
    juce::String feedCaption;
    std::function<float()> feed;
    std::function<juce::String()> feedText;
    float feedRange;
    float feedLevel = 0.0f;
    juce::Rectangle<int> feedMeterArea;
    int columns = 1;
    std::vector<Section> sections;
    std::vector<std::pair<int, int>> groups;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};
} // namespace qf
