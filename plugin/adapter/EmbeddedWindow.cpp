#include "EmbeddedWindow.h"

#include "HostSizeHints.h"
#include "X11Errors.h"

EmbeddedWindow::EmbeddedWindow (juce::AudioProcessor& owner, void* parent, SizeChanged onSizeChanged)
    : processor (owner),
      sizeChanged (std::move (onSizeChanged))
{
    x11::internAtomsBeforeJuceConnects();
    const x11::ErrorTrap trap;
    content.reset (owner.createEditorIfNeeded());
    setOpaque (true);
    if (content == nullptr)
        return;
    setSize (content->getWidth(), content->getHeight());
    addAndMakeVisible (*content);
    content->addComponentListener (this);
    setParent (parent);
}

EmbeddedWindow::~EmbeddedWindow()
{
    const x11::ErrorTrap trap;
    removeFromDesktop();
    if (content != nullptr)
    {
        content->removeComponentListener (this);
        processor.editorBeingDeleted (content.get());
        content.reset();
    }
}

void EmbeddedWindow::setParent (void* parent)
{
    const x11::ErrorTrap trap;
    stopTimer();
    setVisible (false);
    removeFromDesktop();
    // A window the host has destroyed already takes no child.
    if (parent != nullptr && x11::exists (parent))
    {
        addToDesktop (0, parent);
        publishSize();
        setVisible (true);
        startTimer (1000);
    }
}

void EmbeddedWindow::show (bool visible)
{
    const x11::ErrorTrap trap;
    setVisible (visible);
}

void* EmbeddedWindow::nativeHandle() const { return getWindowHandle(); }

juce::Rectangle<int> EmbeddedWindow::size() const { return getLocalBounds(); }

void EmbeddedWindow::setHostScale (float scale)
{
    const x11::ErrorTrap trap;
    if (content != nullptr && scale > 0.0f && std::isfinite (scale))
        content->setScaleFactor (scale);
}

void EmbeddedWindow::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    if (! wasResized || content == nullptr)
        return;
    const auto bounds = getLocalArea (content.get(), content->getLocalBounds());
    setSize (bounds.getWidth(), bounds.getHeight());
    if (sizeChanged != nullptr)
        sizeChanged (bounds.getWidth(), bounds.getHeight());
}

// The host may resize its window to anything; the editor keeps the size it chose.
void EmbeddedWindow::resized()
{
    if (content != nullptr)
        content->setTopLeftPosition (0, 0);
    publishSize();
}

// JUCE rewrites the window's size hints whenever it moves or sizes it, and when it paints
// again after a pause: ours go after its, and again every second.
void EmbeddedWindow::moved() { publishSize(); }

void EmbeddedWindow::timerCallback() { publishSize(); }

void EmbeddedWindow::publishSize() { publishFixedSize (getWindowHandle(), getWidth(), getHeight()); }

void EmbeddedWindow::paint (juce::Graphics& g) { g.fillAll (juce::Colours::black); }
