#pragma once

#include "AudioData.h"
#include "Failure.h"
#include "RenderOptions.h"
#include "RenderStats.h"
#include "Renderer.h"
#include "WindowPainter.h"

#include "MultibandProcessor.h"

#include <optional>

// One render from settings to files, shared by "render" and "demo" so the demo proves
// the same path. Nothing is written until the audio is fully processed, and each file
// goes through a temporary file, so a failure leaves every existing file as it was.
class RenderSession
{
public:
    explicit RenderSession (WindowPainter paintWindow = {});

    // Resolves a command-line path against the working folder.
    static juce::File resolve (const juce::String& path);

    // Checks the output paths against the input (none for the demo) and each other,
    // then loads --state, the --preset and the --set values, in that order.
    std::optional<Failure> configure (const RenderOptions& options, const juce::File& input);

    // Renders audio in place and writes the output, meters and state files.
    std::optional<Failure> run (AudioData& audio, const RenderOptions& options, const Renderer::Progress& progress,
                                RenderStats& stats);

    MultibandProcessor& getProcessor() { return processor; }

private:
    MultibandProcessor processor;
    WindowPainter paintWindow;
};
