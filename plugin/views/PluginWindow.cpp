#include "PluginWindow.h"

#include "MultibandEditor.h"
#include "MultibandProcessor.h"
#include "ScaledEditor.h"

juce::AudioProcessorEditor* createPluginWindow (MultibandProcessor& processor)
{
    // The multiband editor itself never knows it is scaled.
    return new qf::ScaledEditor (processor, MultibandEditor::create (processor).release());
}
