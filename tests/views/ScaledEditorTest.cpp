#include "RecordingContext.h"
#include "ViewsTestSupport.h"
#include "Palette.h"
#include "ScaledEditor.h"

#include <gtest/gtest.h>

namespace
{
struct Size
{
    const char* button;
    float scale;
    int width, height;
};

const Size kFull { "100%", 1.0f, 842, 752 };
const Size kEightyFive { "85%", 0.85f, 716, 643 };
const Size kSeventyFive { "75%", 0.75f, 632, 570 };

// The larger sizes: the strip grows with the window, 26 px times the scale.
struct LargeSize
{
    int percent;
    int width, height, strip;
};
const LargeSize kLargeSizes[] = { { 125, 1052, 940, 32 }, { 150, 1263, 1128, 39 }, { 200, 1684, 1504, 52 } };

std::unique_ptr<qf::ScaledEditor> openEditor (MultibandProcessor& processor)
{
    return std::unique_ptr<qf::ScaledEditor> (dynamic_cast<qf::ScaledEditor*> (processor.createEditor()));
}

void expectSize (qf::ScaledEditor& editor, const Size& size, const char* what)
{
    EXPECT_EQ (editor.getWidth(), size.width) << what;
    EXPECT_EQ (editor.getHeight(), size.height) << what;
    EXPECT_EQ (editor.getScaleButton().getButtonText(), size.button) << what;
    EXPECT_EQ (editor.getScaleButton().getBounds(), juce::Rectangle<int> (size.width - 50, 4, 44, 18)) << what;
    EXPECT_EQ (editor.getInner().getBounds(), juce::Rectangle<int> (0, 0, 842, 726)) << what;
    EXPECT_EQ (editor.getInner().getTransform(), juce::AffineTransform::scale (size.scale).translated (0.0f, 26.0f)) << what;
}

TEST (ScaledEditor, ReadsTheStoredSize)
{
    const struct { const char* content; const Size& size; } cases[] = {
        { "100", kFull }, { "85", kEightyFive }, { "75", kSeventyFive },
        { " 85\n", kEightyFive }, { "85.5", kEightyFive }, { "85%", kEightyFive },
        { "+85", kEightyFive }, { "0075", kSeventyFive }, { "-85", kFull },
        { "90", kFull }, { "garbage", kFull }, { "", kFull }, { "x75", kFull },
    };
    for (const auto& c : cases)
    {
        ScopedConfigHome home;
        home.store (c.content);
        MultibandProcessor processor { createPluginWindow };
        auto editor = openEditor (processor);
        ASSERT_NE (editor, nullptr);
        expectSize (*editor, c.size, c.content);
    }
}

TEST (ScaledEditor, SizeButtonLooksAndExplains)
{
    ScopedConfigHome home;
    MultibandProcessor processor { createPluginWindow };
    auto editor = openEditor (processor);
    auto& button = editor->getScaleButton();
    EXPECT_EQ (button.findColour (juce::TextButton::buttonColourId), qf::kPanel);
    EXPECT_EQ (button.findColour (juce::TextButton::textColourOffId), qf::kCream.withAlpha ((juce::uint8) 0xb2));
    EXPECT_EQ (button.getTooltip(), "Window size");
    EXPECT_TRUE (button.isVisible());
    EXPECT_EQ (editor->getIndexOfChildComponent (&button), editor->getNumChildComponents() - 1); // in front
}

TEST (ScaledEditor, MissingFileGivesFullSizeAndIsNotCreated)
{
    ScopedConfigHome home;
    MultibandProcessor processor { createPluginWindow };
    auto editor = openEditor (processor);
    expectSize (*editor, kFull, "missing");
    EXPECT_FALSE (home.sizeFile().exists());
}

TEST (ScaledEditor, ClicksCycleTheSizeAndStoreIt)
{
    ScopedConfigHome home;
    MultibandProcessor processor { createPluginWindow };
    auto editor = openEditor (processor);
    editor->setTopLeftPosition (40, 30);

    const struct { const Size& size; const char* stored; } clicks[] = {
        { kEightyFive, "85" }, { kSeventyFive, "75" }, { kFull, "100" },
    };
    for (const auto& click : clicks)
    {
        editor->getScaleButton().triggerClick();
        dispatchPendingMessages(); // clicks arrive as messages
        expectSize (*editor, click.size, click.stored);
        EXPECT_EQ (editor->getPosition(), juce::Point<int> (40, 30));

        juce::MemoryBlock bytes;
        ASSERT_TRUE (home.sizeFile().loadFileAsData (bytes));
        EXPECT_EQ (bytes.toString(), click.stored);
        EXPECT_EQ (bytes.getSize(), std::strlen (click.stored)); // no line break

        // Every editor opened later starts at the stored size.
        auto later = openEditor (processor);
        expectSize (*later, click.size, click.stored);
    }
}

TEST (ScaledEditor, UnwritableFolderStillChangesTheSize)
{
    ScopedConfigHome home (ScopedConfigHome::Home::blocked);
    MultibandProcessor processor { createPluginWindow };
    auto editor = openEditor (processor);
    expectSize (*editor, kFull, "before");

    editor->getScaleButton().triggerClick();
    dispatchPendingMessages();
    expectSize (*editor, kEightyFive, "after");
    EXPECT_FALSE (home.sizeFile().exists());
}

TEST (ScaledEditor, InnerEditorResizingItselfIsFollowedAtTheCurrentScale)
{
    ScopedConfigHome home;
    home.store ("85");
    MultibandProcessor processor { createPluginWindow };
    auto editor = openEditor (processor);

    editor->getInner().setSize (900, 726);
    EXPECT_EQ (editor->getWidth(), 765);
    EXPECT_EQ (editor->getHeight(), 643);
    EXPECT_EQ (editor->getScaleButton().getBounds(), juce::Rectangle<int> (715, 4, 44, 18));
}

TEST (ScaledEditor, PaintsTheStripAndItsSeparator)
{
    ScopedConfigHome home;
    MultibandProcessor processor { createPluginWindow };
    auto editor = openEditor (processor);
    RecordingContext context (editor->getLocalBounds());
    {
        juce::Graphics g (context);
        editor->paint (g);
    }
    ASSERT_EQ (context.ops.size(), 2u);
    EXPECT_EQ (context.ops[0].colour(), qf::kBg);
    EXPECT_EQ (context.ops[0].bounds, juce::Rectangle<float> (0.0f, 0.0f, 842.0f, 752.0f));
    EXPECT_EQ (context.ops[1].colour(), qf::kCream.withAlpha ((juce::uint8) 0x0f));
    EXPECT_EQ (context.ops[1].bounds, juce::Rectangle<float> (0.0f, 25.0f, 842.0f, 1.0f));
}
TEST (ScaledEditor, LargerSizesFromTheMenuAreDrawnAtTheirSizeAndRemembered)
{
    for (const auto& size : kLargeSizes)
    {
        ScopedConfigHome home;
        MultibandProcessor processor { createPluginWindow };
        auto editor = openEditor (processor);
        editor->chooseSize (size.percent);

        const auto what = juce::String (size.percent);
        EXPECT_EQ (editor->getWidth(), size.width) << what;
        EXPECT_EQ (editor->getHeight(), size.height) << what;
        EXPECT_EQ (editor->stripHeight(), size.strip) << what;
        EXPECT_EQ (editor->getScaleButton().getButtonText(), what + "%");
        EXPECT_EQ (editor->getInner().getTransform(),
                   juce::AffineTransform::scale ((float) size.percent / 100.0f).translated (0.0f, (float) size.strip)) << what;
        // The button keeps its place at the right of the strip, drawn at the strip's scale.
        const auto button = editor->getLocalArea (&editor->getScaleButton(), editor->getScaleButton().getLocalBounds());
        EXPECT_NEAR (button.getRight(), size.width - 6 * size.percent / 100, 2) << what;
        EXPECT_EQ (home.sizeFile().loadFileAsString(), what);

        // A later window opens at the stored size, and the button's click cycle goes on
        // from there as before: to 85 %.
        auto later = openEditor (processor);
        EXPECT_EQ (later->getWidth(), size.width) << what;
        later->getScaleButton().triggerClick();
        dispatchPendingMessages();
        expectSize (*later, kEightyFive, "after a large size");
    }
}

TEST (ScaledEditor, RightClickOpensTheSizeMenuInsteadOfCycling)
{
    installHostXErrorHandler();
    ScopedConfigHome home;
    MultibandProcessor processor { createPluginWindow };
    auto editor = openEditor (processor);
    editor->setVisible (true);
    editor->addToDesktop (0);
    juce::Component& button = editor->getScaleButton();
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const juce::MouseEvent right (source, { 5.0f, 5.0f }, juce::ModifierKeys::rightButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                  &button, &button, juce::Time::getCurrentTime(), { 5.0f, 5.0f }, juce::Time::getCurrentTime(), 1, false);
    button.mouseDown (right);
    button.mouseUp (right);
    dispatchPendingMessages();
    expectSize (*editor, kFull, "right-clicked");
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    dispatchPendingMessages();
    editor->removeFromDesktop();
}
} // namespace

// The wrapper leaves the scaled editor's area to the editor, which draws all of it; at
// fractional sizes the editor only partly covers its edge pixels, which must still show no
// gap to whatever lies beneath the window.
TEST (ScaledEditor, EveryPixelIsDrawnAtEverySize)
{
    ScopedConfigHome home;
    MultibandProcessor processor { createPluginWindow };
    auto editor = openEditor (processor);
    ASSERT_TRUE (editor->getInner().isOpaque());
    for (const int percent : qf::ScaledEditor::kSizes)
    {
        editor->chooseSize (percent);
        juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
        {
            juce::Graphics g (image);
            editor->paintEntireComponent (g, true);
        }
        int gaps = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                gaps += image.getPixelAt (x, y).getAlpha() != 255 ? 1 : 0;
        EXPECT_EQ (gaps, 0) << percent << " %";
    }
}
