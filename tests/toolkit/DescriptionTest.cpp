#include "FixtureProcessor.h"
#include "EditorEntry.h"

#include <gtest/gtest.h>

using Kind = qf::EditorEntry::Kind;

namespace
{
juce::String widgetKind (const qf::Editor::Control& control)
{
    if (control.slider != nullptr)
    {
        auto kind = control.slider->isRotary() ? juce::String ("knob") : juce::String ("fader");
        if (control.hasBypassButton)
            kind << "+bypass";
        if (control.dormant)
            kind << "+dormant";
        return kind;
    }
    if (control.combo != nullptr)
        return "combo";
    if (control.paramId.isEmpty())
        return "action";
    return control.attachment != nullptr ? "button" : "?";
}
} // namespace

TEST (EditorEntry, ReadsEachFormOfEntry)
{
    struct Case
    {
        const char* entry;
        Kind kind;
        const char* paramId;
        juce::juce_wchar mark;
        const char* bypassId;
        bool opens, closes;
        const char* text;
    };
    const Case cases[] {
        { "#Dynamics", Kind::section, "", 0, "", false, false, "Dynamics" },
        { "!power", Kind::powerButton, "power", 0, "", false, false, "" },
        { "_", Kind::emptyCell, "", 0, "", false, false, "" },
        { "*Reset:thr1, thr2 ", Kind::action, "", 0, "", false, false, "Reset" },
        { "gain", Kind::parameter, "gain", 0, "", false, false, "" },
        { "[gain", Kind::parameter, "gain", 0, "", true, false, "" },
        { "mix]", Kind::parameter, "mix", 0, "", false, true, "" },
        { "[~link]", Kind::parameter, "link", '~', "", true, true, "" },
        { "=auto", Kind::parameter, "auto", '=', "", false, false, "" },
        { "?|gain", Kind::parameter, "|gain", '?', "", false, false, "" },
        { "|gain>byp", Kind::parameter, "gain", '|', "byp", false, false, "" },
        { "[?gain>byp]", Kind::parameter, "gain", '?', "byp", true, true, "" },
        { "gain>a>b", Kind::parameter, "gain", 0, "a>b", false, false, "" },
    };

    for (const auto& c : cases)
    {
        const auto entry = qf::EditorEntry::parse (c.entry);
        EXPECT_EQ (entry.kind, c.kind) << c.entry;
        EXPECT_EQ (entry.paramId, juce::String (c.paramId)) << c.entry;
        EXPECT_EQ (entry.mark, c.mark) << c.entry;
        EXPECT_EQ (entry.bypassId, juce::String (c.bypassId)) << c.entry;
        EXPECT_EQ (entry.opensGroup, c.opens) << c.entry;
        EXPECT_EQ (entry.closesGroup, c.closes) << c.entry;
        EXPECT_EQ (entry.text, juce::String (c.text)) << c.entry;
    }
}

TEST (EditorEntry, ActionButtonListKeepsItsSpacingAndMayBeAbsent)
{
    EXPECT_EQ (qf::EditorEntry::parse ("*Reset:thr1, thr2 ").actionIds, (juce::StringArray { "thr1", " thr2 " }));
    EXPECT_TRUE (qf::EditorEntry::parse ("*Reset").actionIds.isEmpty());
    EXPECT_EQ (qf::EditorEntry::parse ("*Reset").text, "Reset");
}

TEST (EditorEntry, ColumnsCountCellEntriesUpToFive)
{
    EXPECT_EQ (qf::EditorEntry::countColumns ({}), 1);
    EXPECT_EQ (qf::EditorEntry::countColumns ({ "#A", "!power", "gain", "_", "*R:x" }), 3);
    EXPECT_EQ (qf::EditorEntry::countColumns ({ "a", "b", "c", "d", "e", "f", "g" }), qf::EditorEntry::kMaxColumns);
}

TEST (EditorEntry, ASharedCellCountsOnce)
{
    const auto stacked = qf::EditorEntry::parse ("^[~link>byp");
    EXPECT_TRUE (stacked.stacked);
    EXPECT_EQ (stacked.kind, Kind::parameter);
    EXPECT_EQ (stacked.paramId, "link");
    EXPECT_EQ (stacked.mark, '~');
    EXPECT_EQ (stacked.bypassId, "byp");
    EXPECT_TRUE (stacked.opensGroup);
    EXPECT_FALSE (qf::EditorEntry::parse ("link").stacked);

    // Eight entries, two pairs sharing a cell: six columns, no wrap.
    EXPECT_EQ (qf::EditorEntry::countColumns ({ "a", "^b", "c", "^d", "e", "f", "g", "h" }), 6);
    // With nothing to share, "^" takes a cell.
    EXPECT_EQ (qf::EditorEntry::countColumns ({ "^a", "|b", "^c" }), 3);
}

TEST (EditorDescription, ChoosesTheWidgetFromParameterAndMark)
{
    FixtureProcessor processor;
    const std::vector<std::pair<const char*, const char*>> cases {
        { "gain", "knob" },
        { "|gain", "fader" },
        { "?gain", "knob+dormant" },
        { "?|gain", "" }, // "|gain" names no parameter: the cell stays empty
        { "gain>byp", "knob+bypass" },
        { "~gain", "knob" },
        { "=gain", "knob" },
        { "auto", "button" },
        { "~link", "button" },
        { "=auto", "combo" },
        { "~mode", "button" },
        { "mode", "combo" },
        { "abc", "combo" },
        { "~quad", "combo" },
        { "link>byp", "button" },
        { "?link", "button" },
        { "*Reset:thr1", "action" },
    };

    for (const auto& [entry, kind] : cases)
    {
        const auto editor = makeEditor (processor, { entry });
        const auto& controls = editor->getControls();
        ASSERT_EQ (controls.size(), juce::String (kind).isEmpty() ? 0 : 1) << entry;
        if (! controls.isEmpty())
        {
            EXPECT_EQ (widgetKind (*controls[0]), juce::String (kind)) << entry;
        }
    }
}

TEST (EditorDescription, BypassSuffixOnAChoiceIsCutFromTheId)
{
    FixtureProcessor processor;
    const auto editor = makeEditor (processor, { "link>byp" });
    EXPECT_EQ (editor->getControls()[0]->paramId, "link");
    EXPECT_EQ (editor->getControls()[0]->bypassParam, nullptr);
}

TEST (EditorDescription, BuildsGroupsFromBrackets)
{
    FixtureProcessor processor;
    using Groups = std::vector<std::pair<int, int>>;
    struct Case
    {
        juce::StringArray spec;
        Groups groups;
        std::vector<bool> grouped;
    };
    const Case cases[] {
        { { "[gain", "mix", "thr1]" }, { { 0, 2 } }, { true, true, true } },
        { { "[gain", "mix]", "thr1" }, { { 0, 1 } }, { true, true, false } },
        { { "gain", "[mix", "thr1", "thr2" }, { { 1, 3 } }, { false, true, true, true } },
        { { "[gain", "*Reset:thr1", "~link]", "*Again:thr2" }, { { 0, 2 } }, { true, false, true, false } },
        { { "[gain]", "[mix", "auto]" }, { { 0, 0 }, { 1, 2 } }, { true, true, true } },
    };

    for (const auto& c : cases)
    {
        const auto editor = makeEditor (processor, c.spec);
        EXPECT_EQ (editor->getGroups(), c.groups) << c.spec.joinIntoString (" ");
        ASSERT_EQ ((size_t) editor->getControls().size(), c.grouped.size());
        for (size_t i = 0; i < c.grouped.size(); ++i)
            EXPECT_EQ (editor->getControls()[(int) i]->grouped, c.grouped[i]) << c.spec.joinIntoString (" ") << " #" << i;
    }
}

TEST (EditorDescription, SectionsKeepTheirTitlesAndTakeNoCell)
{
    FixtureProcessor processor;
    const auto editor = makeEditor (processor, { "#Dynamics", "gain", "#out", "mix" });
    ASSERT_EQ (editor->getSections().size(), 2u);
    EXPECT_EQ (editor->getSections()[0].title, "Dynamics");
    EXPECT_EQ (editor->getSections()[1].title, "out");
    EXPECT_EQ (editor->getColumns(), 2);
}

TEST (EditorDescription, LastPowerButtonWins)
{
    FixtureProcessor processor;
    const auto editor = makeEditor (processor, { "!power", "!auto", "gain" });

    int powerButtons = 0;
    for (auto* child : editor->getChildren())
        if (child->getName() == "BYPASS")
            ++powerButtons;
    EXPECT_EQ (powerButtons, 1);

    auto* button = editor->getPowerButton();
    ASSERT_NE (button, nullptr);
    EXPECT_TRUE (button->getProperties().contains ("qfFlat"));
    EXPECT_TRUE (button->getProperties().contains ("qfPower"));
    processor.set ("power", 1.0f);
    EXPECT_FALSE (button->getToggleState());
    processor.set ("auto", 1.0f);
    EXPECT_TRUE (button->getToggleState());
}

TEST (EditorDescription, IdsThatNameNoParameterAreSkipped)
{
    FixtureProcessor processor;
    const auto editor = makeEditor (processor, { "!nope", "nope", "gain>nope", "[missing]", "mix" });

    EXPECT_EQ (editor->getPowerButton(), nullptr);
    ASSERT_EQ (editor->getControls().size(), 2);
    // The unknown control's cell stays empty so the rest of the grid keeps its place.
    EXPECT_EQ (editor->getControls()[0]->x, 104);
    EXPECT_EQ (widgetKind (*editor->getControls()[0]), "knob");
    EXPECT_EQ (editor->getControls()[0]->slider->getTextBoxPosition(), juce::Slider::TextBoxBelow);
    EXPECT_EQ (editor->getControls()[1]->x, 312);
    EXPECT_TRUE (editor->getGroups().empty());
}

TEST (EditorDescription, LabelsShowTheParameterName)
{
    FixtureProcessor processor;
    const auto editor = makeEditor (processor, { "thr1", "*Reset:thr1" });
    EXPECT_EQ (editor->getControls()[0]->label.getText(), "Threshold 1");
    EXPECT_TRUE (editor->getControls()[0]->label.isVisible());
    EXPECT_FALSE (editor->getControls()[1]->label.isVisible());
    EXPECT_EQ (editor->getControls()[1]->button->getButtonText(), "Reset");
}
