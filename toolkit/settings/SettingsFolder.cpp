/*
 * Works out paths and creates nothing on disk, so a returned folder may not exist yet.
 */
#include "SettingsFolder.h"

namespace qf
{
juce::File configHome()
{
    // The XDG base directory for settings, as desktop users expect.
    const auto xdg = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    // juce::File expects a full path, so the test comes first.
    return juce::File::isAbsolutePath (xdg) ? juce::File (xdg)
                                            : juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config");
}

juce::File settingsFolder()
{
#if JUCE_MAC
    // JUCE's application data directory on macOS is ~/Library itself.
    const auto base = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Application Support");
#else
    const auto base = configHome();
#endif
    return base.getChildFile ("Quillfen Audio");
}
} // namespace qf
