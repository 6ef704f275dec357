#include "MultibandProcessor.h"
#include "PluginWindow.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new MultibandProcessor (createPluginWindow);
}
