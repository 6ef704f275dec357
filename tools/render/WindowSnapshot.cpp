#include "WindowSnapshot.h"

#include "AtomicFileWriter.h"

#include "MultibandEditor.h"

std::optional<Failure> WindowSnapshot::write (MultibandProcessor& processor, const juce::File& png)
{
    auto editor = MultibandEditor::create (processor);
    // One meter tick, so the output meter shows the last block rather than its rest state.
    editor->getOutMeter().tick();
    editor->getToolkitEditor().timerCallback();

    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    juce::MemoryOutputStream encoded;
    if (! juce::PNGImageFormat().writeImageToStream (image, encoded))
        return Failure::io (png, "cannot encode the window as PNG");
    return AtomicFileWriter::write (png, encoded.getMemoryBlock());
}
