#include "PluginBundles.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace bundles
{
namespace
{
// JUCE's LV2 host looks only under ~/.lv2 and the system folders, so the tests give it a
// home of their own holding just the built bundle.
void installLv2InPrivateHome()
{
    static const auto home = [] {
        auto dir = juce::File::createTempFile ("braidwell-host-home");
        dir.createDirectory();
        const juce::File bundle (BRAIDWELL_LV2_BUNDLE);
        const auto link = dir.getChildFile (".lv2").getChildFile (bundle.getFileName());
        link.getParentDirectory().createDirectory();
        bundle.createSymbolicLink (link, true);
        setenv ("HOME", dir.getFullPathName().toRawUTF8(), 1);
        return dir;
    }();
    juce::ignoreUnused (home);
}

juce::AudioPluginFormat& formatFor (Format format)
{
    static juce::VST3PluginFormat vst3;
    if (format == Format::vst3)
        return vst3;
    installLv2InPrivateHome();
    static juce::LV2PluginFormat lv2;
    return lv2;
}

juce::String identifierFor (Format format)
{
    if (format == Format::lv2)
        return BRAIDWELL_LV2_URI;
    // The binary sits in <bundle>.vst3/Contents/<arch>/.
    return juce::File (BRAIDWELL_VST3_BINARY).getParentDirectory().getParentDirectory().getParentDirectory().getFullPathName();
}
} // namespace

const char* name (Format format) { return format == Format::vst3 ? "VST3" : "LV2"; }

juce::OwnedArray<juce::PluginDescription> describe (Format format)
{
    juce::OwnedArray<juce::PluginDescription> found;
    formatFor (format).findAllTypesForFile (found, identifierFor (format));
    return found;
}

std::unique_ptr<juce::AudioPluginInstance> load (Format format, double sampleRate, int blockSize)
{
    auto found = describe (format);
    if (found.isEmpty())
    {
        ADD_FAILURE() << name (format) << ": the scan found no plug-in in " << identifierFor (format);
        return nullptr;
    }
    juce::String error;
    auto instance = formatFor (format).createInstanceFromDescription (*found[0], sampleRate, blockSize, error);
    if (instance == nullptr)
    {
        ADD_FAILURE() << name (format) << ": " << error;
        return nullptr;
    }
    instance->setPlayConfigDetails (2, 2, sampleRate, blockSize);
    instance->prepareToPlay (sampleRate, blockSize);
    return instance;
}
} // namespace bundles
