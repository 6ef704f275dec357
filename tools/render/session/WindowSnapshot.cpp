#include "WindowSnapshot.h"

#include "MultibandEditor.h"
#include "PluginWindow.h"
#include "ScaledEditor.h"

namespace
{
// One meter tick, so the output meter shows the last block rather than its rest state.
void settle (MultibandEditor& editor)
{
    editor.getOutMeter().tick();
    editor.getToolkitEditor().timerCallback();
}

juce::Image paintImage (MultibandProcessor& processor, int scalePercent)
{
    if (scalePercent == 0)
    {
        auto editor = MultibandEditor::create (processor);
        settle (*editor);
        return editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    }
    // The window a host gets, drawn at the size rather than enlarged from 100 %.
    std::unique_ptr<juce::AudioProcessorEditor> window (createPluginWindow (processor));
    auto& scaled = dynamic_cast<qf::ScaledEditor&> (*window);
    settle (dynamic_cast<MultibandEditor&> (scaled.getInner()));
    scaled.setScale ((float) scalePercent / 100.0f);
    return scaled.createComponentSnapshot (scaled.getLocalBounds(), true, 1.0f);
}
} // namespace

std::optional<Failure> WindowSnapshot::paint (MultibandProcessor& processor, int scalePercent, juce::MemoryBlock& png)
{
    juce::MemoryOutputStream encoded (png, false);
    if (! juce::PNGImageFormat().writeImageToStream (paintImage (processor, scalePercent), encoded))
        return Failure { ExitCode::io, "cannot encode the window as PNG" };
    return std::nullopt;
}
