#pragma once

#include "AudioInput.h"
#include "AutomationTrack.h"
#include "Failure.h"
#include "OutputFormat.h"
#include "RenderAnalysis.h"
#include "RenderOptions.h"
#include "RenderStats.h"
#include "Renderer.h"
#include "WindowPainter.h"

#include "MultibandProcessor.h"

#include <functional>
#include <optional>

// One render from settings to files, shared by "render", "demo" and each file of a batch so
// all take the same path. Audio streams through block by block; every output is staged
// under a temporary name and all of them go into place together only once the render and
// every output succeeded, so a failure leaves every existing file as it was.
class RenderSession
{
public:
    using Progress = std::function<void (double fractionDone)>;

    explicit RenderSession (WindowPainter paintWindow = {});

    // Resolves a command-line path against the working folder.
    static juce::File resolve (const juce::String& path);

    // Checks the output paths against every input (none for the demo or a stream) and
    // each other and the output format, reads --automate, then loads --state, the
    // --preset and the --set values, in that order.
    std::optional<Failure> configure (const RenderOptions& options, const juce::File& input);

    // Renders the input's audio into the output and writes the other files asked for.
    // Progress is reported only for input of known length.
    // Called with the finished render's figures before its outputs go into place; a failure
    // there (the summary could not be written) leaves every file as it was.
    using BeforeCommit = std::function<std::optional<Failure> (const RenderStats&)>;

    // committed runs once the outputs are in place for good, before a stop can end the run.
    std::optional<Failure> run (AudioInput& input, const RenderOptions& options, const Progress& progress, RenderStats& stats,
                                const BeforeCommit& beforeCommit = {}, const std::function<void()>& committed = {});

    // What the render did that the user should know of, one line each (after run()).
    const juce::StringArray& warnings() const { return notes; }

    MultibandProcessor& getProcessor() { return processor; }

private:
    MultibandProcessor processor;
    WindowPainter paintWindow;
    OutputFormat format;
    AutomationTrack automation;
    juce::StringArray notes;
};
