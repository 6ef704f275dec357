#include "ScaledEditor.h"

#include "BoundedRead.h"
#include "Palette.h"
#include "SettingsFolder.h"

#include <algorithm>

namespace qf
{
namespace
{
// The file holds a percentage; anything far longer is not one.
constexpr size_t kMaxScaleFileBytes = 64;

bool isSize (int percent)
{
    return std::find (std::begin (ScaledEditor::kSizes), std::end (ScaledEditor::kSizes), percent) != std::end (ScaledEditor::kSizes);
}

// Nothing in the window has the keyboard by default.
struct NoDefaultFocus : juce::KeyboardFocusTraverser
{
    juce::Component* getDefaultComponent (juce::Component*) override { return nullptr; }
};

float scaleFromText (const juce::String& text)
{
    const int percent = text.trim().getIntValue();
    return isSize (percent) ? (float) percent / 100.0f : 1.0f;
}
} // namespace

juce::File uiScaleFile()
{
    return settingsFolder().getChildFile ("window-size.txt");
}

ScaledEditor::ScaledEditor (juce::AudioProcessor& owner, juce::AudioProcessorEditor* innerEditor)
    : juce::AudioProcessorEditor (owner), inner (innerEditor)
{
    // It fills all of itself, so repaints inside it never reach the window beneath.
    setOpaque (true);
    setLookAndFeel (&look);
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
    addAndMakeVisible (*inner);

    scaleButton.setColour (juce::TextButton::buttonColourId, kPanel);
    scaleButton.setColour (juce::TextButton::textColourOffId, kCream.withAlpha ((juce::uint8) 0xb2));
    scaleButton.setTooltip ("Window size: a click goes to the next of 100, 85 and 75 %; a right-click opens a menu of every size, "
                            "up to 200 %");
    scaleButton.setWantsKeyboardFocus (false);
    scaleButton.onCycle = [this] { cycleScale(); };
    scaleButton.onMenu = [this] { showSizeMenu(); };
    addAndMakeVisible (scaleButton);

    juce::MemoryBlock stored;
    // A FIFO or a huge file in its place is no size: the window opens at 100 %.
    const auto read = boundedread::readRegular (uiScaleFile(), kMaxScaleFileBytes, stored);
    scale = scaleFromText (read.wasOk() ? stored.toString() : juce::String());
    // The remembered size on a smaller screen: the largest that fits, remembered no
    // further, so the larger screen gets its size back.
    scale = fittingScale();
    apply();
    resized();
}

ScaledEditor::~ScaledEditor()
{
    if (shownIn != nullptr)
        shownIn->removeComponentListener (this);
    setLookAndFeel (nullptr);
}

void ScaledEditor::SizeButton::clicked (const juce::ModifierKeys& modifiers)
{
    const auto& handler = modifiers.isPopupMenu() ? onMenu : onCycle;
    if (handler != nullptr)
        handler();
}

void ScaledEditor::setStripContent (std::unique_ptr<juce::Component> content)
{
    if (stripContent != nullptr)
        removeChildComponent (stripContent.get());
    stripContent = std::move (content);
    if (stripContent != nullptr)
        addAndMakeVisible (*stripContent);
    // A click anywhere in the window then gives it the keys, for the content's shortcuts.
    setWantsKeyboardFocus (stripContent != nullptr);
    apply();
    resized();
}

float ScaledEditor::stripScale() const noexcept
{
    // The strip scales with the window, to a whole number of pixels.
    return (float) stripHeight() / (float) kStripHeight;
}

int ScaledEditor::stripHeight() const noexcept { return juce::roundToInt ((float) kStripHeight * scale); }

juce::Point<int> ScaledEditor::windowSize (float atScale) const
{
    return { juce::roundToInt ((float) inner->getWidth() * atScale),
             juce::roundToInt ((float) inner->getHeight() * atScale) + juce::roundToInt ((float) kStripHeight * atScale) };
}

bool ScaledEditor::fits (int percent, juce::Rectangle<int> area) const
{
    const auto size = windowSize ((float) percent / 100.0f) + surroundings();
    return area.isEmpty() || (size.x <= area.getWidth() && size.y <= area.getHeight());
}

juce::Point<int> ScaledEditor::surroundings() const
{
    if (shownIn == nullptr)
        return {};
    juce::BorderSize<int> frame;
    if (auto* peer = shownIn->getPeer())
        if (const auto present = peer->getFrameSizeIfPresent())
            frame = *present;
    return bars + juce::Point<int> (frame.getLeftAndRight(), frame.getTopAndBottom());
}

float ScaledEditor::fittingScale() const
{
    const auto area = screenArea();
    const int shown = juce::roundToInt (scale * 100.0f);
    if (fits (shown, area))
        return scale;
    int largest = kSizes[0];
    for (const int percent : kSizes)
        if (percent < shown && fits (percent, area))
            largest = percent;
    return (float) largest / 100.0f;
}

juce::Rectangle<int> ScaledEditor::screenArea() const
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* display = isShowing() ? displays.getDisplayForRect (getScreenBounds()) : displays.getPrimaryDisplay();
    return display != nullptr ? display->userArea : juce::Rectangle<int>();
}

void ScaledEditor::parentHierarchyChanged()
{
    // Follow the window the editor is now in: it takes its size from the editor only
    // once the editor is in it, and may change it later (a notice bar shown or hidden).
    auto* window = getTopLevelComponent();
    if (window != shownIn.getComponent())
    {
        if (shownIn != nullptr)
            shownIn->removeComponentListener (this);
        shownIn = window != this ? window : nullptr;
        if (shownIn != nullptr)
            shownIn->addComponentListener (this);
        bars = {};
        barsMeasuredAround = {};
    }
    followWindow();
    fitScreen();
}

void ScaledEditor::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    if (! wasResized)
        return;
    // Also while the window follows a size laid out here: the two sizes then belong together.
    followWindow();
    fitScreen();
}

void ScaledEditor::followWindow()
{
    if (shownIn == nullptr)
        return;
    // Where the editor stands in the window, with any transform between them. A window
    // not yet around all of it (before it takes its size from the editor, or squeezed by
    // the window manager) has no bars to measure.
    const auto shown = shownIn->getLocalArea (this, getLocalBounds());
    if (shown == barsMeasuredAround || ! shownIn->getLocalBounds().contains (shown))
        return;
    barsMeasuredAround = shown;
    bars = { shownIn->getWidth() - shown.getWidth(), shownIn->getHeight() - shown.getHeight() };
}

void ScaledEditor::fitScreen()
{
    if (applying || ! getTopLevelComponent()->isOnDesktop())
        return;
    if (const float fitting = fittingScale(); fitting != scale)
    {
        scale = fitting;
        apply();
    }
}

void ScaledEditor::apply()
{
    applying = true;
    const int wi = inner->getWidth(), hi = inner->getHeight();
    inner->setBounds (0, 0, wi, hi);
    inner->setTransform (juce::AffineTransform::scale (scale).translated (0.0f, (float) stripHeight()));
    scaleButton.setButtonText (juce::String (juce::roundToInt (scale * 100.0f)) + "%");
    const auto size = windowSize (scale);
    // Its size is its scale's alone: a window that lays its content out at another size
    // leaves it as it is. JUCE's Standalone window did so from a size the window manager
    // had not applied yet (its first, 1 x 1), and then took the squashed editor's size.
    setResizeLimits (size.x, size.y, size.x, size.y);
    setSize (size.x, size.y);
    resized();
    scaleButton.toFront (false);
    applying = false;
}

void ScaledEditor::setScale (float newScale)
{
    scale = juce::jlimit ((float) kSizes[0] / 100.0f, (float) std::end (kSizes)[-1] / 100.0f, newScale);
    apply();
}

void ScaledEditor::store() const
{
    // Written through a temporary file and a rename; a failure only means the size is
    // not remembered.
    const auto file = uiScaleFile();
    file.getParentDirectory().createDirectory();
    file.replaceWithText (juce::String (juce::roundToInt (scale * 100.0f)));
}

void ScaledEditor::cycleScale()
{
    // 100, 85, 75 and round again (100 from any other size), passing over a size the
    // screen cannot hold.
    static constexpr int kCycle[] = { 100, 85, 75 };
    const int shown = juce::roundToInt (scale * 100.0f);
    const auto at = std::find (std::begin (kCycle), std::end (kCycle), shown);
    const int from = at != std::end (kCycle) ? (int) (at - std::begin (kCycle)) : (int) std::size (kCycle) - 1;
    const auto area = screenArea();
    for (int step = 1; step <= (int) std::size (kCycle); ++step)
        if (const int next = kCycle[(size_t) (from + step) % std::size (kCycle)]; next != shown && fits (next, area))
        {
            scale = (float) next / 100.0f;
            store();
            apply();
            return;
        }
}

void ScaledEditor::chooseSize (int percent)
{
    if (! isSize (percent))
        return;
    scale = (float) percent / 100.0f;
    store();
    apply();
}

void ScaledEditor::showSizeMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&getLookAndFeel());
    const int current = juce::roundToInt (scale * 100.0f);
    const auto area = screenArea();
    for (const int percent : kSizes)
        menu.addItem (percent, juce::String (percent) + "%" + (fits (percent, area) ? "" : " (larger than the screen)"), fits (percent, area),
                      percent == current);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (scaleButton),
                        [safe = juce::Component::SafePointer<ScaledEditor> (this)] (int chosen) {
                            if (safe != nullptr && chosen != 0)
                                safe->chooseSize (chosen);
                        });
}

void ScaledEditor::paint (juce::Graphics& g)
{
    // JUCE paints beneath a scaled child even when it is opaque. An opaque editor draws
    // its own area; only its edge pixels, which a fractional scale leaves partly covered,
    // are filled here too.
    if (inner->isOpaque())
        g.excludeClipRegion (inner->getBoundsInParent().reduced (1));
    g.fillAll (kBg);
    g.setColour (kCream.withAlpha ((juce::uint8) 0x0f));
    const int line = juce::roundToInt (stripScale());
    g.fillRect (0, stripHeight() - line, getWidth(), line);
}

void ScaledEditor::resized()
{
    // The strip's parts are laid out at 100 % and drawn at the strip's scale.
    const float s = stripScale();
    const int width = juce::roundToInt ((float) getWidth() / s);
    const auto transform = juce::AffineTransform::scale (s);
    scaleButton.setBounds (width - 50, 4, 44, 18);
    scaleButton.setTransform (transform);
    if (stripContent != nullptr)
    {
        stripContent->setBounds (0, 0, width - 56, kStripHeight);
        stripContent->setTransform (transform);
    }
}

bool ScaledEditor::keyPressed (const juce::KeyPress& key)
{
    return stripContent != nullptr && stripContent->keyPressed (key);
}

std::unique_ptr<juce::ComponentTraverser> ScaledEditor::createKeyboardFocusTraverser()
{
    return std::make_unique<NoDefaultFocus>();
}

void ScaledEditor::childBoundsChanged (juce::Component* child)
{
    if (child == inner.get() && ! applying)
        apply();
}
} // namespace qf
