// The Standalone app: JUCE's own window and audio settings around the plug-in, with its
// settings file where desktop users look for it ($XDG_CONFIG_HOME, not always ~/.config).

#include "PropertiesFileCheck.h"
#include "SettingsFolder.h"

// JUCE's window for a custom Standalone app expects the plug-in client's module header
// before it.
#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <cstdio>

namespace
{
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
        window = std::make_unique<juce::StandaloneFilterWindow> (
            getApplicationName(), juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
            properties.getUserSettings(), false);
        window->setVisible (true);
        if (settingsNotice.isNotEmpty())
            juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, getApplicationName(), settingsNotice);
    }

    void shutdown() override
    {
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

    juce::ApplicationProperties properties;
    juce::String settingsNotice;
    std::unique_ptr<juce::StandaloneFilterWindow> window;
};
} // namespace

juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication() { return new StandaloneApp(); }
