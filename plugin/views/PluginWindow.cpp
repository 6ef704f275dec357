#include "PluginWindow.h"

#include "MultibandEditor.h"
#include "MultibandProcessor.h"
#include "ScaledEditor.h"
#include "SettingsStrip.h"

juce::AudioProcessorEditor* createPluginWindow (MultibandProcessor& processor)
{
    // The multiband editor itself never knows it is scaled.
    auto* window = new qf::ScaledEditor (processor, MultibandEditor::create (processor).release());
    window->setStripContent (std::make_unique<SettingsStrip> (processor));
    return window;
}
