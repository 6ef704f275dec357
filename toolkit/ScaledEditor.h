#pragma once

#include "Look.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace qf
{
// The per-user file that remembers the window size in percent: "100", "85", "75", "125",
// "150" or "200". Releases that know only the first three read the others as 100.
juce::File uiScaleFile();

// What the host receives: the plug-in's editor shown at one of kSizes through a transform,
// so it is drawn afresh at every size, under a strip with a button that cycles 100, 85 and
// 75 % (back to 100 from any other size) and offers the sizes that fit the screen from a
// menu on a right-click; the choice is remembered for every editor opened later, and a
// remembered size too large for the screen opens at the largest that fits. A size fits
// when the whole window does: the editor with what a desktop app's window adds around it
// (its bars, the window manager's frame). Its size is its scale's alone. The inner editor
// keeps its own pixel layout. The strip is 26 px high at 100 % and scales with the window;
// it may hold the plug-in's own controls to the left of the button.
class ScaledEditor : public juce::AudioProcessorEditor, private juce::ComponentListener
{
public:
    static constexpr int kStripHeight = 26;
    // Window sizes in percent, as the menu lists them.
    static constexpr int kSizes[] = { 75, 85, 100, 125, 150, 200 };

    // Takes ownership of inner. Message thread.
    ScaledEditor (juce::AudioProcessor& owner, juce::AudioProcessorEditor* inner);
    ~ScaledEditor() override;

    // Puts the plug-in's controls into the strip, left of the size button, drawn at the
    // strip's scale; the editor owns them, hands them the key presses it receives, and
    // gives them the strip's width at 100 % (in their own pixels) and its height.
    void setStripContent (std::unique_ptr<juce::Component> content);

    // Lays out the inner editor and the wrapper for the current scale.
    void apply();

    // Shows the editor at a size from kSizes and remembers it for editors opened later.
    void chooseSize (int percent);

    // Shows the editor at any scale from the smallest to the largest of kSizes (1 is
    // 100 %) without remembering it: for pictures of the window.
    void setScale (float newScale);

    // The strip's height in pixels at the current scale.
    int stripHeight() const noexcept;

    // Whether the window at percent, with what the window around the editor adds (see
    // surroundings), fits in area (a screen's usable part); every size fits when area is
    // empty (no screen is known).
    bool fits (int percent, juce::Rectangle<int> area) const;

    // What the window the editor is shown in adds to its size, in pixels: a desktop app's
    // title and notice bars and the window manager's frame; nothing where the editor is the
    // window, as in a host's, or before it is in one. The bars are as the window last laid
    // itself out around the editor (see followWindow).
    juce::Point<int> surroundings() const;

    // The usable part of the screen the window is on, or of the main screen before it
    // is shown; empty without a display.
    juce::Rectangle<int> screenArea() const;

    void paint (juce::Graphics&) override;
    void resized() override;
    void childBoundsChanged (juce::Component*) override;
    bool keyPressed (const juce::KeyPress&) override;
    // In a window on the screen, and whenever that window changes size: a size too large
    // for the screen with the window's own bars and frame goes down to the largest that
    // fits (the remembered size stays remembered).
    void parentHierarchyChanged() override;
    // The keyboard goes to what visibly takes it (a field open for typing, a dialog), else
    // to the window itself, for the strip's shortcuts; never to a control picked for its
    // place when what had the keyboard closes, or a click lands on what takes none.
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;

    float getScale() const noexcept { return scale; }
    juce::TextButton& getScaleButton() noexcept { return scaleButton; }
    juce::AudioProcessorEditor& getInner() noexcept { return *inner; }
    juce::Component* getStripContent() noexcept { return stripContent.get(); }

private:
    // A left click cycles the sizes; a right click opens the menu of all of them.
    class SizeButton : public juce::TextButton
    {
    public:
        std::function<void()> onCycle, onMenu;

    private:
        using juce::TextButton::clicked;
        void clicked (const juce::ModifierKeys& modifiers) override;
    };

    void cycleScale();
    // The size shown if it fits the screen, else the largest below it that does (the
    // smallest size when none does).
    float fittingScale() const;
    void fitScreen();
    // Measures the window's bars afresh when the editor is new to the window or stands
    // elsewhere in it (another size, or moved by the window's own layout); a size the
    // window is given with the editor as it was, the window manager's late answer to an
    // earlier size or one of its own, changes no bar.
    void followWindow();
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void showSizeMenu();
    juce::Point<int> windowSize (float atScale) const;
    void store() const;
    float stripScale() const noexcept;

    Look look; // the strip's menus and dialogs
    std::unique_ptr<juce::AudioProcessorEditor> inner;
    SizeButton scaleButton;
    // Tooltips for everything in the window, drawn inside it in its look.
    juce::TooltipWindow tooltips { this, 700 };
    std::unique_ptr<juce::Component> stripContent;
    float scale = 1.0f;
    bool applying = false;
    // The window the editor is shown in, when that is not the editor itself.
    juce::Component::SafePointer<juce::Component> shownIn;
    // What the window's bars add to the editor's size, in pixels (its frame aside), and
    // where the editor stood in the window when they were measured.
    juce::Point<int> bars;
    juce::Rectangle<int> barsMeasuredAround;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScaledEditor)
};
} // namespace qf
