#pragma once

#include "GestureLog.h"

#include "MultibandProcessor.h"
#include "PluginWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

// Sets a parameter by its real value (a choice by its index), without a gesture.
void setReal (MultibandProcessor&, const juce::String& id, float value);
float getReal (MultibandProcessor&, const juce::String& id);

// The factory preset of that name (nothing for another name), then each setting.
using Settings = std::vector<std::pair<const char*, float>>;
void applySettings (MultibandProcessor&, const juce::String& presetName, const Settings& settings = {});

// Points XDG_CONFIG_HOME at a fresh folder for the window-size file while it lives, so no
// test reads or writes the real user's file. A blocked home lies under a regular file, so
// no folder can be made there.
class ScopedConfigHome
{
public:
    enum class Home { writable, blocked };

    explicit ScopedConfigHome (Home = Home::writable);
    ~ScopedConfigHome();

    juce::File sizeFile() const { return home.getChildFile ("Quillfen Audio").getChildFile ("window-size.txt"); }
    void store (const juce::String& content) const;

    const juce::File root; // deleted afterwards
    const juce::File home;

private:
    bool hadPrevious = false;
    std::string previous;

    JUCE_DECLARE_NON_COPYABLE (ScopedConfigHome)
};

// Plays blocks of 512 samples of a music-like test signal (70 Hz, 1.5 and 7 kHz and a
// little noise, the same every run) through p at 48 kHz, calling afterBlock (n) after
// block n; the right channel at rightGain times the left.
void playMusicLike (MultibandProcessor& p, int blocks, const std::function<void (int)>& afterBlock = {}, float rightGain = 1.0f);

// A left-button mouse event at a position in c's own coordinates.
juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> where, int modifiers = 0);

// Delivers the messages already waiting on the message thread (async clicks, repaints,
// due timers); returns how many. The plug-in build has JUCE's modal loops off, so
// MessageManager::runDispatchLoopUntil does not exist.
int dispatchPendingMessages();

// Installs an X error handler that only counts errors, as a host does for the plug-in
// windows it shows. JUCE leaves the handler to the host when it is not the application,
// and Xlib's own handler ends the process on the first error, such as the window-state
// query that a bare X server without a window manager refuses. Returns the count so far.
int hostXErrors();
void installHostXErrorHandler();
