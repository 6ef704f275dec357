#include "FixtureProcessor.h"

#include <gtest/gtest.h>

using Rect = juce::Rectangle<int>;
using EditorControlPart = qf::EditorControl::Part;

namespace
{
struct Layout : ::testing::Test
{
    // A fresh processor for each test, and it outlives the editors, which are locals of the test
    // bodies.
    FixtureProcessor processor;
};
} // namespace

TEST_F (Layout, FiveControlEditorWithPowerButton)
{
    const auto editor = makeEditor (processor, { "!power", "gain", "~link", "auto", "mix", "thr1" });

    // The power entry goes to the header and takes no cell, so six entries give five columns.
    EXPECT_EQ (editor->getColumns(), 5);
    // The width is 5 * 104 + 260 = 780. One row needs only 126 + 56 = 182, so the minimum of 220
    // applies.
    EXPECT_EQ (editor->getBounds(), Rect (0, 0, 780, 220));
    EXPECT_EQ (editor->getGridArea(), Rect (190, 48, 520, 164));
    EXPECT_EQ (editor->getFeedMeterArea(), Rect (734, 66, 22, 128));
    // The button ends at 604 + 98 = 702, 8 pixels before the grid's right edge at 710.
    EXPECT_EQ (editor->getPowerButton()->getBounds(), Rect (604, 11, 98, 24));

    const auto& controls = editor->getControls();
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (controls[i]->x, 104 * i);
        EXPECT_EQ (controls[i]->y, 0);
    }

    const auto& knob = *findControl (*editor, "gain");
    EXPECT_EQ (knob.label.getBounds(), Rect (190, 48, 104, 18));
    // The square knob starts right below its 18 pixel label: 48 + 18 = 66.
    EXPECT_EQ (knob.slider->getBounds(), Rect (190, 66, 104, 104));

    const auto& toggle = *findControl (*editor, "link");
    // The second cell starts at 190 + 104 = 294, and the 92 wide button is centred in it with 6
    // pixels on either side.
    EXPECT_EQ (toggle.button->getBounds(), Rect (300, 104, 92, 28));
    EXPECT_EQ (toggle.label.getBounds(), Rect (294, 82, 104, 18));
}

TEST_F (Layout, EditorSizeFollowsTheGrid)
{
    struct Case { juce::StringArray spec; int width, height; };
    // Columns follow the number of cells, up to six and at least one: seven cells give 6 * 104 +
    // 260 = 884. Section headers add height but no column, so the last case is 468 wide for its
    // two knobs although they stand in separate rows.
    const Case cases[] {
        { {}, 364, 220 },                                                      // empty description
        { { "gain", "mix", "_", "thr1", "thr2", "auto", "link" }, 884, 308 },   // seven cells: two rows
        { { "gain", "|mix" }, 468, 266 },                                       // a fader row is 210 high
        { { "|gain", "mix" }, 468, 266 },
        { { "|gain", "[mix]" }, 468, 273 },                                     // a group adds 7
        { { "[gain]" }, 364, 220 },                                             // ... before the minimum
        { { "#A", "gain", "#B", "mix" }, 468, 56 + 30 + 126 + 10 + 30 + 126 },
    };

    for (const auto& c : cases)
    {
        const auto editor = makeEditor (processor, c.spec);
        EXPECT_EQ (editor->getWidth(), c.width) << c.spec.joinIntoString (" ");
        EXPECT_EQ (editor->getHeight(), c.height) << c.spec.joinIntoString (" ");
    }
}

TEST_F (Layout, SevenCellsWrapAfterSix)
{
    const auto editor = makeEditor (processor, { "gain", "mix", "_", "thr1", "thr2", "auto", "link" });
    const auto& controls = editor->getControls();
    // The blank entry uses up a cell but creates no control, so seven entries give six controls.
    ASSERT_EQ (controls.size(), 6);
    // This is thr2. The blank before it shifts it to the fifth cell, at 4 * 104 = 416.
    EXPECT_EQ (controls[3]->x, 416);
    EXPECT_EQ (controls[3]->y, 0);
    EXPECT_EQ (controls[4]->x, 520);
    EXPECT_EQ (controls[4]->y, 0);
    EXPECT_EQ (controls[5]->x, 0);
    EXPECT_EQ (controls[5]->y, 126);
}

TEST_F (Layout, SectionHeadersCloseRowsAndLeaveAGapExceptAtTheTop)
{
    struct Case { juce::StringArray spec; std::vector<int> sectionYs; std::vector<int> controlYs; };
    // A header is 30 high and has a gap of 10 above it unless it comes first. In the second case
    // the row ends at 126, the header sits at 136 and the next knob at 166.
    const Case cases[] {
        { { "#A", "gain", "mix" }, { 0 }, { 30, 30 } },
        { { "gain", "#B", "mix" }, { 136 }, { 0, 166 } },
        { { "#A", "gain", "#B", "mix" }, { 0, 166 }, { 30, 196 } },
        { { "gain", "mix", "#B", "thr1" }, { 136 }, { 0, 0, 166 } }, // a full row is already closed
    };

    for (const auto& c : cases)
    {
        const auto editor = makeEditor (processor, c.spec);
        std::vector<int> sectionYs, controlYs;
        for (const auto& section : editor->getSections())
            sectionYs.push_back (section.y);
        for (auto* control : editor->getControls())
            controlYs.push_back (control->y);
        EXPECT_EQ (sectionYs, c.sectionYs) << c.spec.joinIntoString (" ");
        EXPECT_EQ (controlYs, c.controlYs) << c.spec.joinIntoString (" ");
    }
}

TEST_F (Layout, FaderCellIsTallAndMakesItsRowTall)
{
    const auto editor = makeEditor (processor, { "gain", "|mix", "thr1" });
    const auto& fader = *findControl (*editor, "mix");
    // The cell is 4 less than its row of 210, just as a knob's 122 is 4 less than 126. The slider
    // gets what the label leaves: 206 - 18 = 188.
    EXPECT_EQ (fader.height, 206);
    EXPECT_EQ (fader.label.getBounds(), Rect (294, 48, 104, 18));
    EXPECT_EQ (fader.slider->getBounds(), Rect (294, 66, 104, 188));
    // Only the row grows; a knob beside a fader keeps its own height.
    EXPECT_EQ (findControl (*editor, "gain")->height, 122);
    EXPECT_EQ (editor->getHeight(), 210 + 56);
}

TEST_F (Layout, KnobWithBypassButtonSharesItsCell)
{
    const auto editor = makeEditor (processor, { "gain>byp" });
    const auto& control = *findControl (*editor, "gain");
    EXPECT_EQ (control.label.getBounds(), Rect (190, 48, 104, 18));
    // The knob gives up 20 of its 104 pixels in height to the button below it. Together they end
    // at 170, where a plain knob ends.
    EXPECT_EQ (control.slider->getBounds(), Rect (190, 66, 104, 84));
    EXPECT_EQ (control.button->getBounds(), Rect (204, 150, 76, 20));
}

TEST_F (Layout, ButtonsAndChoiceBoxesSitMidCellWithTheirLabelAbove)
{
    const auto editor = makeEditor (processor, { "[gain", "~link]", "quad", "*Reset:thr1" });

    const auto& grouped = *findControl (*editor, "link");
    // In a group the button is 84 wide instead of 92, which leaves 10 pixels on either side.
    EXPECT_EQ (grouped.button->getBounds(), Rect (304, 104, 84, 28));
    EXPECT_EQ (grouped.label.getBounds(), Rect (294, 82, 104, 18));

    const auto& choice = *findControl (*editor, "quad");
    // The box is 26 high and the button 28, yet both are centred at y 118, the same height as a
    // knob's centre.
    EXPECT_EQ (choice.combo->getBounds(), Rect (404, 105, 92, 26));
    EXPECT_EQ (choice.label.getBounds(), Rect (398, 82, 104, 18));

    EXPECT_EQ (editor->getControls()[3]->button->getBounds(), Rect (508, 104, 92, 28));
}

TEST_F (Layout, FeedMeterShrinksWithTheEditor)
{
    struct Case { int width, height; Rect meter; };
    // The meter starts 46 from the right edge and is 92 shorter than the editor, so a height of 92
    // leaves it none. In a still smaller editor the size stops at zero instead of turning
    // negative.
    const Case cases[] {
        { 780, 220, { 734, 66, 22, 128 } },
        { 260, 92, { 214, 66, 22, 0 } },
        { 100, 40, { 124, 58, 0, 0 } },
    };

    const auto editor = makeEditor (processor, { "gain" });
    for (const auto& c : cases)
    {
        editor->setSize (c.width, c.height);
        EXPECT_EQ (editor->getFeedMeterArea(), c.meter) << c.width << "x" << c.height;
    }
}

TEST_F (Layout, TwoSwitchesOrBoxesShareACellOneAboveTheOther)
{
    const auto editor = makeEditor (processor, { "gain", "link", "^quad", "abc" });
    EXPECT_EQ (editor->getColumns(), 3);
    EXPECT_EQ (editor->getWidth(), 572);

    const auto& upper = *findControl (*editor, "link");
    EXPECT_EQ (upper.button->getBounds(), Rect (300, 73, 92, 28));
    EXPECT_EQ (upper.label.getBounds(), Rect (294, 51, 104, 18));
    const auto& lower = *findControl (*editor, "quad");
    EXPECT_EQ (lower.combo->getBounds(), Rect (300, 135, 92, 26));
    EXPECT_EQ (lower.label.getBounds(), Rect (294, 112, 104, 18));
    // The cell after them is a cell of its own, whole.
    EXPECT_EQ (findControl (*editor, "abc")->combo->getBounds(), Rect (404, 105, 92, 26));
}

TEST_F (Layout, ASharedCellIsOnlyTheOneBeforeAndHoldsTwo)
{
    // Where "^" finds no cell to share (nothing before it, a fader, an empty cell, a
    // section, a cell already shared), its control takes a whole cell of its own.
    struct Case { juce::StringArray spec; const char* id; EditorControlPart part; int x, y; };
    const Case cases[] {
        { { "^link" }, "link", EditorControlPart::whole, 0, 0 },
        { { "|mix", "^link" }, "link", EditorControlPart::whole, 104, 0 },
        { { "gain", "_", "^link" }, "link", EditorControlPart::whole, 208, 0 },
        { { "gain", "#A", "^link" }, "link", EditorControlPart::whole, 0, 166 },
        { { "auto", "^mode", "^link" }, "link", EditorControlPart::whole, 104, 0 },
        { { "auto", "^mode", "^link" }, "mode", EditorControlPart::lower, 0, 0 },
        { { "auto", "!power", "^link" }, "link", EditorControlPart::lower, 0, 0 },
        // Beside a parameter that does not exist, the lower half stays the lower half.
        { { "nothing", "^link" }, "link", EditorControlPart::lower, 0, 0 },
        { { "gain", "^link" }, "gain", EditorControlPart::upper, 0, 0 },
    };
    for (const auto& c : cases)
    {
        const auto editor = makeEditor (processor, c.spec);
        const auto* control = findControl (*editor, c.id);
        ASSERT_NE (control, nullptr) << c.spec.joinIntoString (" ");
        EXPECT_EQ (control->part, c.part) << c.spec.joinIntoString (" ");
        EXPECT_EQ (control->x, c.x) << c.spec.joinIntoString (" ");
        EXPECT_EQ (control->y, c.y) << c.spec.joinIntoString (" ");
    }
}
