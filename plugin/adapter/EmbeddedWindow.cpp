#include "EmbeddedWindow.h"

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
    setVisible (false);
    removeFromDesktop();
    if (parent != nullptr)
    {
        addToDesktop (0, parent);
        setVisible (true);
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
}

void EmbeddedWindow::paint (juce::Graphics& g) { g.fillAll (juce::Colours::black); }
