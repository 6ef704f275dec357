#include "RecordingContext.h"
#include "ViewsTestSupport.h"
#include "JuceMessageQueue.h"
#include "Palette.h"
#include "ScaledEditor.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The window at a size: the 946 x 782 editor scaled, under a strip of 26 px scaled.
struct Size
{
    const char* button;
    float scale;
    int width, height, strip;
};

const Size kFull { "100%", 1.0f, 946, 808, 26 };
const Size kEightyFive { "85%", 0.85f, 804, 687, 22 };
const Size kSeventyFive { "75%", 0.75f, 710, 606, 20 };

// The larger sizes: the strip grows with the window, 26 px times the scale.
struct LargeSize
{
    int percent;
    int width, height, strip;
};
const LargeSize kLargeSizes[] = { { 125, 1182, 1010, 32 }, { 150, 1419, 1212, 39 }, { 200, 1892, 1616, 52 } };

std::unique_ptr<qf::ScaledEditor> openEditor (MultibandProcessor& processor)
{
    return std::unique_ptr<qf::ScaledEditor> (dynamic_cast<qf::ScaledEditor*> (processor.createEditor()));
}

void expectSize (qf::ScaledEditor& editor, const Size& size, const char* what)
{
    EXPECT_EQ (editor.getWidth(), size.width) << what;
    EXPECT_EQ (editor.getHeight(), size.height) << what;
    EXPECT_EQ (editor.getScaleButton().getButtonText(), size.button) << what;
    EXPECT_EQ (editor.stripHeight(), size.strip) << what;
    // The button keeps its place at the right of the strip, drawn at the strip's scale.
    const auto button = editor.getLocalArea (&editor.getScaleButton(), editor.getScaleButton().getLocalBounds());
    EXPECT_NEAR (button.getRight(), (float) size.width - 6.0f * size.scale, 1.5f) << what;
    EXPECT_NEAR (button.getHeight(), 18.0f * size.scale, 1.0f) << what;
    EXPECT_EQ (editor.getInner().getBounds(), juce::Rectangle<int> (0, 0, 946, 782)) << what;
    EXPECT_EQ (editor.getInner().getTransform(), juce::AffineTransform::scale (size.scale).translated (0.0f, (float) size.strip)) << what;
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
    // It says what a click does, and that a right-click has more.
    EXPECT_TRUE (button.getTooltip().startsWith ("Window size")) << button.getTooltip();
    EXPECT_TRUE (button.getTooltip().contains ("right-click")) << button.getTooltip();
    EXPECT_TRUE (button.getTooltip().contains ("200 %")) << button.getTooltip();
    EXPECT_TRUE (button.isVisible());
    // In front of the editor and the strip.
    EXPECT_GT (editor->getIndexOfChildComponent (&button), editor->getIndexOfChildComponent (&editor->getInner()));
    EXPECT_GT (editor->getIndexOfChildComponent (&button), editor->getIndexOfChildComponent (editor->getStripContent()));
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
    EXPECT_EQ (editor->getHeight(), 639);
    const auto button = editor->getLocalArea (&editor->getScaleButton(), editor->getScaleButton().getLocalBounds());
    EXPECT_NEAR (button.getRight(), 765.0f - 6.0f * 0.85f, 1.5f);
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
    EXPECT_EQ (context.ops[0].bounds, juce::Rectangle<float> (0.0f, 0.0f, 946.0f, 808.0f));
    EXPECT_EQ (context.ops[1].colour(), qf::kCream.withAlpha ((juce::uint8) 0x0f));
    EXPECT_EQ (context.ops[1].bounds, juce::Rectangle<float> (0.0f, 25.0f, 946.0f, 1.0f));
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

        // A later window opens at the stored size if the screen holds it, and a click
        // goes back to 100 %.
        auto later = openEditor (processor);
        const auto screen = later->screenArea();
        if (size.width <= screen.getWidth() && size.height <= screen.getHeight())
            EXPECT_EQ (later->getWidth(), size.width) << what;
        else
            EXPECT_LT (later->getWidth(), size.width) << what;
        later->getScaleButton().triggerClick();
        dispatchPendingMessages();
        expectSize (*later, kFull, "after a large size");
    }
}

TEST (ScaledEditor, OnlySizesThatFitTheScreenAreOffered)
{
    ScopedConfigHome home;
    MultibandProcessor processor { createPluginWindow };
    auto editor = openEditor (processor);
    // Usable screen areas (a panel taken off) and the largest size each holds.
    const struct { juce::Rectangle<int> area; int largest; } screens[] = {
        { { 0, 0, 1366, 738 }, 85 },    { { 0, 0, 1280, 1024 }, 125 }, { { 0, 0, 1920, 1050 }, 125 },
        { { 0, 0, 1920, 1170 }, 125 },  { { 0, 0, 1920, 1250 }, 150 },  { { 0, 0, 3840, 2100 }, 200 }, { { 0, 0, 700, 500 }, 0 },
        { {}, 200 }, // no screen known (a picture of the window): every size
    };
    for (const auto& screen : screens)
        for (const int percent : qf::ScaledEditor::kSizes)
            EXPECT_EQ (editor->fits (percent, screen.area), percent <= screen.largest) << screen.area.toString() << " " << percent;

    // A remembered size too large for this screen opens at the largest that fits, and
    // stays remembered for a larger screen.
    const auto area = editor->screenArea();
    ASSERT_FALSE (area.isEmpty());
    ASSERT_FALSE (editor->fits (200, area));
    home.store ("200");
    auto later = openEditor (processor);
    EXPECT_LE (later->getWidth(), area.getWidth());
    EXPECT_LE (later->getHeight(), area.getHeight());
    EXPECT_GE (later->getScale(), 1.0f); // the screen holds 100 %
    EXPECT_EQ (home.sizeFile().loadFileAsString(), "200");
}

TEST (ScaledEditor, ASizeFitsWhenTheWholeWindowAroundTheEditorDoes)
{
    // A desktop app's window: the editor under the app's bars, inside a frame of a pixel.
    ScopedConfigHome home;
    MultibandProcessor processor { createPluginWindow };
    auto editor = openEditor (processor);
    const juce::Rectangle<int> screen { 0, 0, 1280, 1024 };
    ASSERT_TRUE (editor->fits (125, screen)); // 1182 x 1010, the editor alone
    juce::Component window;
    window.addAndMakeVisible (*editor);
    const auto wrap = [&] (int bars) {
        editor->setTopLeftPosition (1, bars);
        window.setSize (editor->getWidth() + 2, editor->getHeight() + bars + 1);
    };
    wrap (57);
    EXPECT_EQ (editor->surroundings(), juce::Point<int> (2, 58));
    EXPECT_TRUE (editor->fits (100, screen));
    EXPECT_FALSE (editor->fits (125, screen)) << "1010 + 58 px on a screen of 1024";

    // Bars that leave no room for 100 % on this display (1280 x 1024): a click goes from
    // 75 % to 85 %, and the next back to 75 %.
    editor->chooseSize (75);
    wrap (300);
    ASSERT_FALSE (editor->fits (100, editor->screenArea()));
    ASSERT_TRUE (editor->fits (85, editor->screenArea()));
    editor->getScaleButton().triggerClick();
    dispatchPendingMessages();
    EXPECT_EQ (editor->getScale(), 0.85f);
    wrap (300);
    editor->getScaleButton().triggerClick();
    dispatchPendingMessages();
    EXPECT_EQ (editor->getScale(), 0.75f);
    window.removeChildComponent (editor.get());
}

// A desktop app's window on the screen: the editor under bars, inside a frame of a pixel.
// It follows the editor's size at once, as JUCE's Standalone window does; a window manager
// gives it sizes of its own as well, late ones among them.
class AppLikeWindow : public juce::Component
{
public:
    AppLikeWindow (juce::Component& shown, int barsHigh) : editor (shown)
    {
        addAndMakeVisible (editor);
        showBars (barsHigh);
    }

    ~AppLikeWindow() override { removeChildComponent (&editor); }

    // The bars above the editor, as a notice bar shown or hidden changes them.
    void showBars (int barsHigh)
    {
        bars = barsHigh;
        editor.setTopLeftPosition (1, bars);
        fitEditor();
    }

    juce::Point<int> sizeAround (int editorWidth, int editorHeight) const { return { editorWidth + 2, editorHeight + bars + 1 }; }

    void childBoundsChanged (juce::Component*) override { fitEditor(); }

private:
    void fitEditor()
    {
        const auto size = sizeAround (editor.getWidth(), editor.getHeight());
        setSize (size.x, size.y);
    }

    juce::Component& editor;
    int bars = 0;
};

TEST (ScaledEditor, ARememberedSizeTooLargeStepsDownOnceWhateverOrderTheWindowsSizesArriveIn)
{
    // On this display (1280 x 1024) 125 % fits the editor alone, but not with 57 px of bars
    // and a frame: it steps down to 100 %. The window manager then answers the window's
    // sizes in its own time: the size it had at 125 % may come after the one at 100 %, and
    // it may give the window a size of its own. None of them is the window's bars.
    installHostXErrorHandler();
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (display, nullptr);
    const auto screen = display->userArea;
    ASSERT_EQ (screen.getHeight(), 1024) << screen.toString();
    const auto at125 = juce::Point<int> (1182, 1010) + juce::Point<int> (2, 58);
    const auto at100 = juce::Point<int> (946, 808) + juce::Point<int> (2, 58);
    const auto forced = juce::Point<int> (screen.getWidth(), screen.getHeight());
    const auto squeezed = juce::Point<int> (600, 400);
    const struct { const char* order; std::vector<juce::Point<int>> sizes; } orders[] = {
        { "none from outside", {} },
        { "the old size late", { at125 } },
        { "the old size late, then the new", { at125, at100 } },
        { "the new size, then the old, then the new", { at100, at125, at100 } },
        { "the old size late twice", { at125, at125 } },
        { "a size of its own", { forced } },
        { "a size smaller than the editor, then the new", { squeezed, at100 } },
    };
    for (const auto& order : orders)
    {
        ScopedConfigHome home;
        home.store ("125");
        MultibandProcessor processor { createPluginWindow };
        auto editor = openEditor (processor);
        ASSERT_EQ (editor->getScale(), 1.25f) << order.order;
        AppLikeWindow window (*editor, 57);
        ASSERT_EQ (window.getHeight(), at125.y);
        window.addToDesktop (0);
        EXPECT_EQ (editor->getScale(), 1.0f) << order.order;
        EXPECT_EQ (window.getHeight(), at100.y) << order.order;
        for (const auto size : order.sizes)
        {
            window.setSize (size.x, size.y);
            dispatchPendingMessages();
            EXPECT_EQ (editor->getScale(), 1.0f) << order.order << ", after " << size.toString();
        }
        EXPECT_EQ (editor->surroundings(), juce::Point<int> (2, 58)) << order.order;
        EXPECT_EQ (home.sizeFile().loadFileAsString(), "125") << order.order;

        // Bars the window lays out anew still count: 200 px more leave room for 85 % only.
        window.showBars (257);
        EXPECT_EQ (editor->getScale(), 0.85f) << order.order;
        EXPECT_EQ (juce::Point<int> (window.getWidth(), window.getHeight()), window.sizeAround (804, 687)) << order.order;
        window.setSize (at100.x, at100.y + 200); // the size at 100 %, late
        EXPECT_EQ (editor->getScale(), 0.85f) << order.order;
        window.removeFromDesktop();
    }
}

TEST (ScaledEditor, AWindowLayingItOutAtAnotherSizeLeavesItsSize)
{
    // As a host's or the Standalone's window does from a stale size of its own: no size,
    // a sliver, a larger one. The editor keeps its scale's size at every size.
    ScopedConfigHome home;
    MultibandProcessor processor { createPluginWindow };
    auto editor = openEditor (processor);
    for (const int percent : qf::ScaledEditor::kSizes)
    {
        editor->chooseSize (percent);
        const int width = editor->getWidth(), height = editor->getHeight();
        for (const auto squeeze : { juce::Rectangle<int>(), juce::Rectangle<int> (0, 30, 0, 0), juce::Rectangle<int> (1, 30, 2000, 100) })
        {
            editor->setBoundsConstrained (squeeze);
            EXPECT_EQ (editor->getWidth(), width) << percent << " " << squeeze.toString();
            EXPECT_EQ (editor->getHeight(), height) << percent << " " << squeeze.toString();
        }
        EXPECT_FALSE (editor->isResizable()) << percent;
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
    // JUCE closes an open menu on its next timer tick once no window of the process has the
    // keyboard, as when a test beside this one holds it on the shared display: the menu is
    // looked for before each message rather than after them all.
    const auto menuOpen = [] { return juce::Component::getNumCurrentlyModalComponents() > 0; };
    for (int i = 0; i < 1000 && ! menuOpen() && juceloop::dispatchNextMessage(); ++i)
    {
    }
    ASSERT_TRUE (menuOpen());
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    dispatchPendingMessages();
    expectSize (*editor, kFull, "right-clicked");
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
