#include "FixtureProcessor.h"
#include "Palette.h"
#include "ValueDisplay.h"

#include <gtest/gtest.h>

namespace
{
bool takesPresses (const juce::Component& component)
{
    bool self = false, children = false;
    component.getInterceptsMouseClicks (self, children);
    return self && children;
}

struct Bindings : ::testing::Test
{
    FixtureProcessor processor;
    GestureLog log { processor, 2 };

    juce::TextButton& buttonOf (const qf::Editor& editor, const juce::String& id)
    {
        return *findControl (editor, id)->button;
    }

    juce::StringArray gesture (const juce::String& id, float value)
    {
        return { "begin " + id, "set " + id + " " + juce::String (value, 2), "end " + id };
    }
};
} // namespace

TEST_F (Bindings, ToggleShowsTheChoiceAndLightsPerMark)
{
    struct Case { const char* entry; const char* id; int index; const char* text; bool lit; };
    const Case cases[] {
        { "~link", "link", 0, "Free", true },
        { "~link", "link", 1, "Linked", false },
        { "auto", "auto", 0, "Off", false },
        { "auto", "auto", 1, "On", true },
    };

    for (const auto& c : cases)
    {
        processor.set (c.id, (float) c.index);
        const auto editor = makeEditor (processor, { c.entry });
        auto& button = buttonOf (*editor, c.id);
        EXPECT_EQ (button.getButtonText(), juce::String (c.text)) << c.entry << " " << c.index;
        EXPECT_EQ (button.getToggleState(), c.lit) << c.entry << " " << c.index;
        // Hovering names the parameter and its value.
        EXPECT_TRUE (button.getTooltip().endsWith (": " + juce::String (c.text))) << button.getTooltip();
        EXPECT_FALSE (button.getTooltip().startsWith (":")) << button.getTooltip();

        // And it follows a change made elsewhere.
        processor.set (c.id, (float) (1 - c.index));
        EXPECT_NE (button.getButtonText(), juce::String (c.text));
        EXPECT_NE (button.getToggleState(), c.lit);
        EXPECT_TRUE (button.getTooltip().endsWith (": " + button.getButtonText())) << button.getTooltip();
    }
}

TEST_F (Bindings, ToggleClickFlipsTheParameterAsOneGesture)
{
    const auto editor = makeEditor (processor, { "~link" });
    auto& button = buttonOf (*editor, "link");

    button.onClick();
    EXPECT_EQ (log.events, gesture ("link", 1.0f));
    EXPECT_EQ (button.getButtonText(), "Linked");
    EXPECT_FALSE (button.getToggleState());
    EXPECT_FALSE (button.getClickingTogglesState());

    log.events.clear();
    button.onClick();
    EXPECT_EQ (log.events, gesture ("link", 0.0f));
}

TEST_F (Bindings, ThreeStateWithOffLightsItsThirdStateOrangeAndCyclesThroughIt)
{
    const auto editor = makeEditor (processor, { "~mode" });
    auto& button = buttonOf (*editor, "mode");

    struct Step { const char* text; bool lit; juce::uint32 onColour; int next; };
    const Step steps[] {
        { "Off", false, 0xff19f0d8, 2 },
        { "Auto", true, 0xffff9f43, 1 },
        { "On", true, 0xff19f0d8, 0 },
    };

    for (const auto& step : steps)
    {
        EXPECT_EQ (button.getButtonText(), juce::String (step.text));
        EXPECT_EQ (button.getToggleState(), step.lit) << step.text;
        EXPECT_EQ (button.findColour (juce::TextButton::buttonOnColourId).getARGB(), step.onColour) << step.text;

        log.events.clear();
        button.onClick();
        EXPECT_EQ (log.events, gesture ("mode", (float) step.next)) << step.text;
    }
    EXPECT_EQ (button.getButtonText(), "Off");
}

TEST_F (Bindings, ThreeStateWithoutOffIsAlwaysCyanAndCyclesInOrder)
{
    const auto editor = makeEditor (processor, { "~abc" });
    auto& button = buttonOf (*editor, "abc");

    for (const auto& [text, next] : std::vector<std::pair<const char*, int>> { { "A", 1 }, { "B", 2 }, { "C", 0 } })
    {
        EXPECT_EQ (button.getButtonText(), juce::String (text));
        EXPECT_TRUE (button.getToggleState()) << text;
        EXPECT_EQ (button.findColour (juce::TextButton::buttonOnColourId), qf::kCyan) << text;
        log.events.clear();
        button.onClick();
        EXPECT_EQ (log.events, gesture ("abc", (float) next)) << text;
    }
}

TEST_F (Bindings, BypassButtonShowsTheValueOrItsEngagedText)
{
    struct Case { const char* entry; const char* bypassId; float engaged; const char* text; juce::uint32 onColour; juce::uint32 onText; };
    const Case cases[] {
        { "gain>byp", "byp", 1.0f, "BYPASS", 0xff3d8bff, 0xffffffff },
        { "gain>mute", "mute", 1.0f, "OFF", 0xff3a4050, 0xccf7ecd2 },
    };

    for (const auto& c : cases)
    {
        processor.set (c.bypassId, 0.0f);
        const auto editor = makeEditor (processor, { c.entry });
        const auto& control = *findControl (*editor, "gain");
        auto& slider = *control.slider;
        auto& button = *control.button;

        EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::NoTextBox);
        EXPECT_EQ (button.findColour (juce::TextButton::buttonOnColourId).getARGB(), c.onColour);
        EXPECT_EQ (button.findColour (juce::TextButton::textColourOnId).getARGB(), c.onText);
        EXPECT_EQ (button.getButtonText(), slider.getTextFromValue (slider.getValue()));
        EXPECT_FALSE (button.getToggleState());
        EXPECT_FLOAT_EQ (slider.getAlpha(), 1.0f);
        EXPECT_TRUE (takesPresses (slider));

        processor.set (c.bypassId, c.engaged);
        EXPECT_EQ (button.getButtonText(), juce::String (c.text)) << c.entry;
        EXPECT_TRUE (button.getToggleState());
        EXPECT_NEAR (slider.getAlpha(), 0.35f, 0.005f); // alpha is kept as a byte
        EXPECT_FALSE (takesPresses (slider));
    }
}

TEST_F (Bindings, BypassButtonFollowsTheKnobsValue)
{
    const auto editor = makeEditor (processor, { "gain>byp" });
    const auto& control = *findControl (*editor, "gain");
    const auto before = control.button->getButtonText();

    processor.set ("gain", 12.0f);
    EXPECT_NE (control.button->getButtonText(), before);
    EXPECT_EQ (control.button->getButtonText(), control.slider->getTextFromValue (12.0));
}

TEST_F (Bindings, BypassClickFlipsTheBypassAsOneGesture)
{
    const auto editor = makeEditor (processor, { "gain>byp" });
    auto& button = buttonOf (*editor, "gain");

    button.onClick();
    EXPECT_EQ (log.events, gesture ("byp", 1.0f));
    log.events.clear();
    button.onClick();
    EXPECT_EQ (log.events, gesture ("byp", 0.0f));
    EXPECT_FLOAT_EQ (processor.get ("gain"), 0.0f);
}

TEST_F (Bindings, PowerButtonClickFlipsItsParameterAsOneGesture)
{
    const auto editor = makeEditor (processor, { "!power", "gain" });
    auto& button = *editor->getPowerButton();
    EXPECT_EQ (button.getButtonText(), "BYPASS");
    EXPECT_FALSE (button.getToggleState());

    button.onClick();
    EXPECT_EQ (log.events, gesture ("power", 1.0f));
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (button.findColour (juce::TextButton::buttonOnColourId), qf::kBlue);
}

TEST_F (Bindings, ActionButtonResetsEachListedParameterInItsOwnGesture)
{
    processor.set ("thr1", -5.0f);
    processor.set ("thr2", -7.0f);
    const auto editor = makeEditor (processor, { "*Reset:thr1, thr2 ,nope" });
    log.events.clear();

    editor->getControls()[0]->button->onClick();

    auto expected = gesture ("thr1", -20.0f);
    expected.addArray (gesture ("thr2", -20.0f));
    EXPECT_EQ (log.events, expected);
}

TEST_F (Bindings, ChoiceBoxListsTheChoicesAndFollowsTheParameter)
{
    processor.set ("quad", 2.0f);
    const auto editor = makeEditor (processor, { "quad" });
    auto& combo = *findControl (*editor, "quad")->combo;

    EXPECT_EQ (combo.getNumItems(), 4);
    EXPECT_EQ (combo.getItemId (0), 1);
    EXPECT_EQ (combo.getItemText (3), "4");
    EXPECT_EQ (combo.getSelectedId(), 3);
    // A click leaves the keyboard where it was, so a stray arrow key cannot step the box.
    EXPECT_FALSE (combo.getWantsKeyboardFocus());
}

TEST_F (Bindings, FaderTakesTheFaderColours)
{
    const auto editor = makeEditor (processor, { "|gain" });
    const auto& slider = *findControl (*editor, "gain")->slider;
    EXPECT_EQ (slider.getSliderStyle(), juce::Slider::LinearVertical);
    EXPECT_EQ (slider.findColour (juce::Slider::trackColourId), qf::kCyan);
    EXPECT_EQ (slider.findColour (juce::Slider::backgroundColourId).getARGB(), 0xff3a3f4du);
    EXPECT_EQ (slider.findColour (juce::Slider::thumbColourId), qf::kCream);
    EXPECT_EQ (slider.getTextBoxWidth(), 76);
    EXPECT_EQ (slider.getTextBoxHeight(), 18);
    EXPECT_TRUE (slider.isTextBoxEditable());
}

TEST_F (Bindings, SliderTextBoxesTakeTheEditorsLook)
{
    const auto editor = makeEditor (processor, { "gain" });
    const auto& slider = *findControl (*editor, "gain")->slider;
    auto* textBox = dynamic_cast<juce::Label*> (slider.getChildComponent (0));
    ASSERT_NE (textBox, nullptr);
    EXPECT_EQ (textBox->findColour (juce::Label::outlineColourId), juce::Colours::transparentBlack);
    EXPECT_EQ (textBox->findColour (juce::Label::textColourId), qf::kCream);
}

TEST_F (Bindings, TypedTextThatIsNoNumberKeepsTheValue)
{
    processor.set ("gain", 6.0f);
    const auto editor = makeEditor (processor, { "gain" });
    auto& slider = *findControl (*editor, "gain")->slider;
    juce::Label* box = nullptr;
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            box = label;
    ASSERT_NE (box, nullptr);

    // As a user types into the knob's value box and presses return.
    const auto type = [box] (const char* text) {
        box->showEditor();
        ASSERT_NE (box->getCurrentTextEditor(), nullptr);
        box->getCurrentTextEditor()->setText (text, false);
        box->hideEditor (false);
    };
    for (const auto* junk : { "abc", "", "  ", "dB" })
    {
        type (junk);
        EXPECT_FLOAT_EQ (processor.get ("gain"), 6.0f) << "'" << junk << "'";
    }
    type ("-3.5");
    EXPECT_FLOAT_EQ (processor.get ("gain"), -3.5f);
    type ("12 dB");
    EXPECT_FLOAT_EQ (processor.get ("gain"), 12.0f);
}

TEST_F (Bindings, AnInactiveKnobOrBoxIsDimmedSaysWhenItActsAndStillWorks)
{
    const auto editor = makeEditor (processor, { "gain", "quad" });
    auto& knob = *findControl (*editor, "gain")->slider;
    auto& box = *findControl (*editor, "quad")->combo;
    const struct
    {
        const char* id;
        juce::Component& widget;
        juce::SettableTooltipClient& tooltip;
        std::function<void()> setElsewhere, setInTheWindow;
        const char* before; // the tooltip at the start, after each of the two settings
        const char* elsewhere;
        const char* inTheWindow;
    } cases[] = {
        { "gain", knob, knob, [this] { processor.set ("gain", 6.0f); }, [&knob] { knob.setValue (-3.0, juce::sendNotificationSync); },
          "Gain: 0.0000000", "Gain: 6.0000000", "Gain: -3.0000000" },
        { "quad", box, box, [this] { processor.set ("quad", 2.0f); }, [&box] { box.setSelectedItemIndex (3, juce::sendNotificationSync); },
          "Four: 1", "Four: 3", "Four: 4" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        const auto& label = findControl (*editor, c.id)->label;
        EXPECT_EQ (c.tooltip.getTooltip(), juce::String (c.before));

        editor->showInactive (c.id, "acts in B");
        EXPECT_FLOAT_EQ (c.widget.getAlpha(), qf::kInactiveAlpha);
        EXPECT_FLOAT_EQ (label.getAlpha(), qf::kInactiveAlpha);
        EXPECT_EQ (c.tooltip.getTooltip(), juce::String (c.before) + " (acts in B)");
        // It follows its parameter, and the window still sets it, ahead of its mode.
        c.setElsewhere();
        EXPECT_EQ (c.tooltip.getTooltip(), juce::String (c.elsewhere) + " (acts in B)");
        c.setInTheWindow();
        EXPECT_EQ (c.tooltip.getTooltip(), juce::String (c.inTheWindow) + " (acts in B)");
        EXPECT_TRUE (c.widget.isEnabled());

        editor->showInactive (c.id, {});
        EXPECT_FLOAT_EQ (c.widget.getAlpha(), 1.0f);
        EXPECT_FLOAT_EQ (label.getAlpha(), 1.0f);
        EXPECT_EQ (c.tooltip.getTooltip(), juce::String (c.inTheWindow));
    }
    EXPECT_FLOAT_EQ (processor.get ("gain"), -3.0f);
    EXPECT_FLOAT_EQ (processor.get ("quad"), 3.0f);
}
