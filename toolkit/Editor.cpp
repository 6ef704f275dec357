#include "Editor.h"

#include "ButtonBindings.h"
#include "EditorLayout.h"
#include "EditorPainting.h"
#include "GridCursor.h"
#include "GroupFrame.h"
#include "NeonBackdrop.h"
#include "Palette.h"
#include "Fonts.h"
#include "TypedValue.h"
#include "ValueDisplay.h"

#include <cstdlib>
#include <utility>

namespace qf
{
Editor::Editor (juce::AudioProcessor& processorToEdit, juce::AudioProcessorValueTreeState& stateToBind,
                juce::StringArray spec, juce::String titleText, juce::String caption,
                std::function<float()> feedSource, float range,
                std::function<juce::String()> feedTextSource, int minimumWidth, int minimumHeight,
                juce::Image logoImage)
    : juce::AudioProcessorEditor (processorToEdit),
      state (stateToBind),
      logo (std::move (logoImage)),
      title (std::move (titleText)),
      feedCaption (std::move (caption)),
      feed (std::move (feedSource)),
      feedText (std::move (feedTextSource)),
      feedRange (range)
{
    jassert (feed != nullptr);
    setLookAndFeel (&look);

    columns = EditorEntry::countColumns (spec);
    GridCursor grid (columns);
    Placement placement { grid, false, {}, nullptr };

    for (const auto& entry : EditorEntry::parseAll (spec))
    {
        switch (entry.kind)
        {
            case EditorEntry::Kind::section:
                sections.push_back ({ entry.text, grid.addSection() });
                break;
            case EditorEntry::Kind::powerButton:
                addPowerButton (entry.paramId);
                break;
            case EditorEntry::Kind::emptyCell:
                grid.takeCell (false);
                break;
            case EditorEntry::Kind::action:
                addActionButton (entry, grid.takeCell (false));
                break;
            case EditorEntry::Kind::parameter:
                addParameterControl (entry, placement);
                break;
        }
    }

    // Widgets made before they had a parent built their parts (a slider's text box) with the
    // default look; have them rebuild with ours.
    sendLookAndFeelChange();

    if (std::getenv ("QF_NEON") != nullptr)
        setNeonBackdrop (false);

    const auto size = GridCursor::editorSize (columns, grid.getContentHeight(), ! groups.empty(),
                                              minimumWidth, minimumHeight);
    setSize (size.x, size.y);
    startTimer (33);
}

Editor::~Editor()
{
    setLookAndFeel (nullptr);
}

void Editor::addPowerButton (const juce::String& paramId)
{
    auto* parameter = state.getParameter (paramId);
    // The description names a parameter that does not exist; the editor goes without.
    jassert (parameter != nullptr);
    if (parameter == nullptr)
        return;

    powerAttachment.reset();
    powerButton = std::make_unique<juce::TextButton> ("BYPASS");
    addAndMakeVisible (*powerButton);
    powerAttachment = ButtonBindings::bindPowerButton (*powerButton, *parameter);
}

void Editor::addActionButton (const EditorEntry& entry, juce::Point<int> cell)
{
    auto& control = *controls.add (std::make_unique<Control>());
    control.x = cell.x;
    control.y = cell.y;
    ButtonBindings::bindActionButton (control, state, entry.text, entry.actionIds);
    addAndMakeVisible (*control.button);
}

void Editor::addParameterControl (const EditorEntry& entry, Placement& placement)
{
    const bool tall = entry.mark == '|';
    // A shared cell is the last one taken; the control there (if its parameter exists)
    // moves to the upper half.
    const auto cell = entry.stacked ? placement.lastCell : placement.grid.takeCell (tall);
    auto* upper = std::exchange (placement.lastControl, nullptr);
    placement.lastCell = cell;

    auto* parameter = state.getParameter (entry.paramId);
    // A control for a parameter that does not exist leaves its cell (or half) empty.
    jassert (parameter != nullptr);
    if (parameter == nullptr)
        return;

    const auto index = controls.size();
    if (entry.opensGroup)
    {
        placement.groupOpen = true;
        groups.emplace_back (index, index);
    }

    auto& control = *controls.add (std::make_unique<Control>());
    control.x = cell.x;
    control.y = cell.y;
    control.paramId = entry.paramId;
    if (entry.stacked)
    {
        control.part = Control::Part::lower;
        if (upper != nullptr)
            upper->part = Control::Part::upper;
    }
    else
    {
        placement.lastControl = &control;
    }

    if (placement.groupOpen)
    {
        control.grouped = true;
        groups.back().second = index;
    }
    if (entry.closesGroup)
        placement.groupOpen = false;

    if (tall)
        control.height = GridCursor::tallCellHeight;

    control.label.setText (parameter->getName (64), juce::dontSendNotification);
    control.label.setJustificationType (juce::Justification::centred);
    control.label.setFont (makeFont (13.0f, false));
    addAndMakeVisible (control.label);

    addWidgets (control, *parameter, entry);
}

void Editor::addWidgets (Control& control, juce::RangedAudioParameter& parameter, const EditorEntry& entry)
{
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&parameter))
    {
        const auto count = choice->choices.size();
        const bool threeState = count == 3 && entry.mark == '~';

        if (entry.mark == '=' || (count != 2 && ! threeState))
        {
            control.combo = std::make_unique<juce::ComboBox>();
            control.combo->addItemList (parameter.getAllValueStrings(), 1);
            // Worked by the mouse, as the buttons are: a stray arrow key after a pick never
            // changes the setting unseen. Its open menu still takes the keys.
            control.combo->setWantsKeyboardFocus (false);
            addAndMakeVisible (*control.combo);
            control.comboAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
                state, entry.paramId, *control.combo);
            showValueOf (*control.combo, parameter);
        }
        else if (threeState)
        {
            ButtonBindings::bindThreeState (control, parameter);
            addAndMakeVisible (*control.button);
        }
        else
        {
            ButtonBindings::bindToggle (control, parameter, entry.mark == '~');
            addAndMakeVisible (*control.button);
        }
        return;
    }

    addSlider (control, entry);
}

void Editor::addSlider (Control& control, const EditorEntry& entry)
{
    const bool fader = entry.mark == '|';
    auto* bypass = entry.bypassId.isEmpty() ? nullptr : state.getParameter (entry.bypassId);
    // A bypass ID that names no parameter: the knob goes without a bypass button.
    jassert (entry.bypassId.isEmpty() || bypass != nullptr);

    control.slider = std::make_unique<juce::Slider> (fader ? juce::Slider::LinearVertical
                                                           : juce::Slider::RotaryHorizontalVerticalDrag,
                                                     juce::Slider::TextBoxBelow);
    auto& slider = *control.slider;
    if (fader)
    {
        slider.setColour (juce::Slider::trackColourId, kCyan);
        slider.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff3a3f4d));
        slider.setColour (juce::Slider::thumbColourId, kCream);
    }

    // With a bypass button the button shows the value instead of a text box.
    if (bypass != nullptr)
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    else
        slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 76, 18);

    addAndMakeVisible (slider);
    control.sliderAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
        state, entry.paramId, slider);
    refuseTextWithoutNumber (slider);
    if (const auto* parameter = state.getParameter (entry.paramId))
        showValueOf (slider, *parameter);

    if (entry.mark == '?')
    {
        control.dormant = true;
        slider.setAlpha (0.38f);
        control.label.setAlpha (0.55f);
        // Presses fall through to the editor, which wakes the control.
        slider.setInterceptsMouseClicks (false, false);
    }

    if (bypass != nullptr)
    {
        ButtonBindings::bindBypass (control, *bypass);
        addAndMakeVisible (*control.button);
    }
}

Editor::Control* Editor::findControl (const juce::String& paramId) noexcept
{
    for (auto* control : controls)
        if (control->paramId == paramId)
            return control;
    return nullptr;
}

void Editor::showInactive (const juce::String& paramId, const juce::String& whenItActs)
{
    auto* control = findControl (paramId);
    // Only a knob's or a box's setting can be shown as waiting for its mode.
    jassert (control != nullptr && (control->slider != nullptr || control->combo != nullptr));
    if (control == nullptr)
        return;
    if (control->slider != nullptr)
        qf::showInactive (*control->slider, whenItActs);
    if (control->combo != nullptr)
        qf::showInactive (*control->combo, whenItActs);
    control->label.setAlpha (whenItActs.isEmpty() ? 1.0f : kInactiveAlpha);
}

void Editor::setNeonBackdrop (bool alternate)
{
    backdropCache = juce::Image();
    backdrop = NeonBackdrop (backdropCache, alternate);
    repaint();
}

void Editor::paint (juce::Graphics& g)
{
    const auto width = getWidth();
    const auto height = getHeight();

    g.fillAll (kBg);
    if (backdrop)
        backdrop (g, getLocalBounds());

    shownLatency = processor.getLatencySamples();
    EditorPainting::paintHeader (g, logo, title,
                                 EditorPainting::latencyText (shownLatency, processor.getSampleRate()),
                                 width, height);
    EditorPainting::paintSectionHeaders (g, sections, columns);
    GroupFrame::paintAll (g, controls, groups);
    EditorPainting::paintFeedMeter (g, feedMeterArea, feedLevel, feedRange, feedCaption, feedText);
}

void Editor::paintOverChildren (juce::Graphics&) {}

void Editor::resized()
{
    const auto left = juce::jmin (getWidth(), EditorLayout::leftColumnWidth);
    const auto top = juce::jmin (getHeight(), EditorLayout::headerHeight);

    gridArea = EditorLayout::gridArea (columns, getHeight());
    feedMeterArea = EditorLayout::feedMeterArea (getWidth(), getHeight());

    if (powerButton != nullptr)
        powerButton->setBounds (EditorLayout::powerButtonArea (columns));

    for (auto* control : controls)
        EditorLayout::placeControl (*control, left, top);
}

void Editor::mouseMove (const juce::MouseEvent&)
{
    setMouseCursor (juce::MouseCursor());
}

void Editor::mouseDown (const juce::MouseEvent& event)
{
    const auto position = event.getEventRelativeTo (this).getPosition();

    for (auto* control : controls)
    {
        if (control->slider == nullptr || ! control->slider->getBounds().contains (position))
            continue;

        if (control->dormant)
        {
            control->dormant = false;
            control->slider->setAlpha (1.0f);
            control->label.setAlpha (1.0f);
            control->slider->setInterceptsMouseClicks (true, true);
            return;
        }

        if (control->bypassParam != nullptr && ButtonBindings::isSwitchedOn (control->bypassParam->getValue())
            && control->attachment != nullptr)
        {
            control->attachment->setValueAsCompleteGesture (0.0f);
            return;
        }
    }
}

void Editor::mouseDrag (const juce::MouseEvent&) {}

void Editor::mouseUp (const juce::MouseEvent&) {}

Editor::RefreshAreas Editor::advanceRefresh()
{
    RefreshAreas areas;

    // Repeats every tick until a paint has shown the new latency.
    if (processor.getLatencySamples() != shownLatency)
        areas.header = { 0, 0, getWidth(), juce::jmin (getHeight(), EditorLayout::headerHeight) };

    // Instant rise, slow fall: a one-pole smoother applied once per tick.
    const auto value = juce::jmax (feed(), 0.0f);
    feedLevel = value > feedLevel ? value : 0.8f * feedLevel + 0.2f * value;

    const auto& m = feedMeterArea;
    areas.meter = { m.getX() - 30, m.getY() - 22, juce::jmax (m.getWidth(), -60) + 60,
                    juce::jmax (m.getHeight(), -44) + 44 };
    return areas;
}

void Editor::timerCallback()
{
    const auto areas = advanceRefresh();
    if (! areas.header.isEmpty())
        repaint (areas.header);
    repaint (areas.meter);
}
} // namespace qf
