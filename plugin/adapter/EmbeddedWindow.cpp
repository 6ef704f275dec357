#include "EmbeddedWindow.h"

#include "HostSizeHints.h"

EmbeddedWindow::EmbeddedWindow (juce::AudioProcessor& owner, void* parent, SizeChanged onSizeChanged)
    : processor (owner),
      content (owner.createEditorIfNeeded()),
      sizeChanged (std::move (onSizeChanged))
{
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
    if (content != nullptr)
    {
        content->removeComponentListener (this);
        processor.editorBeingDeleted (content.get());
    }
}

void EmbeddedWindow::setParent (void* parent)
{
    stopTimer();
    setVisible (false);
    removeFromDesktop();
    if (parent != nullptr)
    {
        addToDesktop (0, parent);
        publishSize();
        setVisible (true);
        startTimer (1000);
    }
}

void EmbeddedWindow::show (bool visible) { setVisible (visible); }

void* EmbeddedWindow::nativeHandle() const { return getWindowHandle(); }

juce::Rectangle<int> EmbeddedWindow::size() const { return getLocalBounds(); }

void EmbeddedWindow::setHostScale (float scale)
{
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
