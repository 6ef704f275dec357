// The Standalone app: JUCE's own window and audio settings around the plug-in, with its
// settings file where desktop users look for it ($XDG_CONFIG_HOME, not always ~/.config).

#include "PropertiesFileCheck.h"
#include "SettingsFolder.h"
#include "WindowDialog.h"

// JUCE's window for a custom Standalone app expects the plug-in client's module header
// before it.
#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <cstdio>

namespace
{
// JUCE's buttons around the plug-in (Options, the title bar's, the muted input's notice)
// take no keyboard, as the plug-in's own do: a Return meant for something else never
// presses one unseen.
void keepKeyboardOffButtons (juce::Component& component)
{
    for (auto* child : component.getChildren())
    {
        if (auto* button = dynamic_cast<juce::Button*> (child))
            button->setWantsKeyboardFocus (false);
        keepKeyboardOffButtons (*child);
    }
}

// JUCE's window around the plug-in, kept inside the usable area of its screen: a larger
// size chosen in the window grows it from its top left corner, which took its bottom off
// the screen where the window manager leaves a grown window where it was.
class AppWindow : public juce::StandaloneFilterWindow
{
public:
    using juce::StandaloneFilterWindow::StandaloneFilterWindow;

    void childBoundsChanged (juce::Component* child) override
    {
        juce::StandaloneFilterWindow::childBoundsChanged (child);
        keepOnScreen();
    }

private:
    void keepOnScreen()
    {
        const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getScreenBounds());
        if (display == nullptr || ! isOnDesktop())
            return;
        // With the window manager's frame, once it has framed the window.
        juce::BorderSize<int> frame;
        if (const auto present = getPeer()->getFrameSizeIfPresent())
            frame = *present;
        const auto outer = frame.addedTo (getScreenBounds());
        // Too large for the area, its top left shows.
        const auto inside = outer.constrainedWithin (display->userArea);
        if (inside.getPosition() != outer.getPosition())
            setTopLeftPosition (getPosition() + (inside.getPosition() - outer.getPosition()));
    }
};

class StandaloneApp : public juce::JUCEApplication
{
public:
    StandaloneApp()
    {
        juce::PropertiesFile::Options options;
        options.applicationName = getApplicationName();
        options.filenameSuffix = ".settings";
        options.osxLibrarySubFolder = "Application Support";
#if JUCE_LINUX || JUCE_BSD
        options.folderName = qf::configHome().getFullPathName();
#endif
        properties.setStorageParameters (options);
        setAsideAnUnreadableSettingsFile (options.getDefaultFile());
    }

    const juce::String getApplicationName() override { return juce::CharPointer_UTF8 (JucePlugin_Name); }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String&) override
    {
        window = std::make_unique<AppWindow> (
            getApplicationName(), juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
            properties.getUserSettings(), false);
        keepKeyboardOffButtons (*window);
        window->setVisible (true);
        if (settingsNotice.isNotEmpty())
            juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, getApplicationName(), settingsNotice);
        askAboutTheMutedInput();
    }

    void shutdown() override
    {
        delete question.getComponent();
        window = nullptr;
        properties.saveIfNeeded();
    }

    void systemRequestedQuit() override
    {
        if (window != nullptr)
            window->pluginHolder->savePluginState();
        // A dialog still open closes first; ask again once it has.
        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
        {
            juce::Timer::callAfterDelay (100, [] {
                if (auto* app = juce::JUCEApplicationBase::getInstance())
                    app->systemRequestedQuit();
            });
            return;
        }
        quit();
    }

private:
    // JUCE's settings file would crash the app at every start (nested past what its parser
    // survives) or hang it (a FIFO): it is kept beside, and the app starts afresh.
    void setAsideAnUnreadableSettingsFile (const juce::File& file)
    {
        const auto problem = qf::propertiesFileProblem (file);
        if (problem.isEmpty())
            return;
        const auto kept = file.getSiblingFile (file.getFileName() + ".damaged");
        settingsNotice = "The settings file " + file.getFullPathName() + " cannot be read: " + problem + ". ";
        settingsNotice += file.moveFileTo (kept) ? "It is kept as " + kept.getFileName() + ", and the app starts with its default settings."
                                                 : juce::String ("It could not be moved aside, so it is left alone and the app starts without it.");
        std::fprintf (stderr, "%s\n", settingsNotice.toRawUTF8());
        if (file.exists())
        {
            // Still there: JUCE must not read it, so the settings live only for this run.
            juce::PropertiesFile::Options options = properties.getStorageParameters();
            options.folderName = juce::File::getSpecialLocation (juce::File::tempDirectory).getFullPathName();
            options.applicationName = getApplicationName() + " " + juce::String (juce::Time::currentTimeMillis());
            properties.setStorageParameters (options);
        }
    }

    // JUCE mutes the input until told otherwise, and a new user who hears nothing may not
    // read its notice above the window. The first run with an input to mute asks, in the
    // window; Return keeps it muted, as the speakers and a microphone beside them would
    // howl. The answer is remembered with the audio settings.
    void askAboutTheMutedInput()
    {
        auto& holder = *window->pluginHolder;
        const auto* device = holder.deviceManager.getCurrentAudioDevice();
        if (properties.getUserSettings()->containsKey (kMuteInputKey) || ! holder.getProcessorHasPotentialFeedbackLoop()
            || ! (bool) holder.getMuteInputValue().getValue() || device == nullptr || device->getActiveInputChannels().isZero())
            return;
        auto ask = std::make_unique<qf::WindowDialog> (
            "Input muted", "The input is muted: a microphone near the speakers would pick up their sound and feed it back "
                           "until it howls. Unmute it to hear the input through the plug-in when you listen on headphones, "
                           "or when the input is a line or another program. Options > Audio/MIDI Settings has the same switch.");
        ask->addButton ("Keep muted", 0);
        ask->addButton ("Unmute", 1);
        question = &qf::WindowDialog::show (std::move (ask), *window->getContentComponent(), [this] (qf::WindowDialog&, int answer) {
            const bool muted = answer != 1;
            window->pluginHolder->getMuteInputValue().setValue (muted);
            properties.getUserSettings()->setValue (kMuteInputKey, muted);
            properties.saveIfNeeded();
        });
    }

    // JUCE's own name for the switch in the app's settings.
    static constexpr const char* kMuteInputKey = "shouldMuteInput";
    juce::ApplicationProperties properties;
    juce::String settingsNotice;
    std::unique_ptr<AppWindow> window;
    juce::Component::SafePointer<qf::WindowDialog> question;
};
} // namespace

juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication() { return new StandaloneApp(); }
