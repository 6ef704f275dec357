#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

// The plug-in's window inside a window of the host's (an X11 window id): the processor's
// editor in a desktop component parented to the host's window. The editor chooses its own
// size (the size button); each change is passed to the host. Its X requests are made
// under an x11::ErrorTrap, and a parent the host has destroyed already takes no window.
// Message thread.
class EmbeddedWindow : private juce::Component,
                       private juce::ComponentListener,
                       private juce::Timer
{
public:
    using SizeChanged = std::function<void (int width, int height)>;

    // parent may be null: the window is made but not placed in a host window yet.
    EmbeddedWindow (juce::AudioProcessor& processor, void* parent, SizeChanged onSizeChanged);
    ~EmbeddedWindow() override;

    // Places the window in the host's window, or takes it out (null). The window has no
    // native handle after it when the parent no longer exists.
    void setParent (void* parent);
    void show (bool visible);

    // The X11 window id the host embeds.
    void* nativeHandle() const;

    // The editor's size in pixels, as the host should make its window.
    juce::Rectangle<int> size() const;

    // The desktop scale the host asks for (1 = 100 %).
    void setHostScale (float scale);

    juce::AudioProcessorEditor* editor() const noexcept { return content.get(); }

private:
    void componentMovedOrResized (juce::Component&, bool, bool wasResized) override;
    void resized() override;
    void moved() override;
    void timerCallback() override;
    void publishSize();
    void paint (juce::Graphics&) override;

    juce::AudioProcessor& processor;
    std::unique_ptr<juce::AudioProcessorEditor> content;
    SizeChanged sizeChanged;
};
