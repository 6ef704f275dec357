#pragma once

#include "AutomationTrack.h"
#include "Failure.h"
#include "OutputFormat.h"
#include "RenderAnalysis.h"
#include "RenderOptions.h"
#include "RenderStats.h"
#include "Renderer.h"
#include "WindowPainter.h"

#include "MultibandProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>
#include <optional>

// One render from settings to files, shared by "render", "demo" and each file of a batch so
// all take the same path. Audio streams through block by block; every file goes through a
// temporary file renamed at the end, so a failure leaves every existing file as it was.
class RenderSession
{
public:
    using Progress = std::function<void (double fractionDone)>;

    explicit RenderSession (WindowPainter paintWindow = {});

    // Resolves a command-line path against the working folder.
    static juce::File resolve (const juce::String& path);

    // Checks the output paths against the input (none for the demo) and each other and the
    // output format, reads --automate, then loads --state, the --preset and the --set
    // values, in that order.
    std::optional<Failure> configure (const RenderOptions& options, const juce::File& input);

    // Renders the reader's audio into the output and writes the other files asked for.
    std::optional<Failure> run (juce::AudioFormatReader& input, const RenderOptions& options, const Progress& progress,
                                RenderStats& stats);

    MultibandProcessor& getProcessor() { return processor; }

private:
    std::optional<Failure> stream (juce::AudioFormatReader& input, const RenderOptions& options, const Progress& progress,
                                   RenderAnalysis& analysis);
    std::optional<Failure> writeExtras (const RenderOptions& options, const RenderAnalysis& analysis, const RenderStats& stats);

    MultibandProcessor processor;
    WindowPainter paintWindow;
    OutputFormat format;
    AutomationTrack automation;
};
