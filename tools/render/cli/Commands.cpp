#include "Commands.h"

#include "BatchRender.h"
#include "CommandLine.h"
#include "DemoMix.h"
#include "MemoryInput.h"
#include "NativePath.h"
#include "OutputPaths.h"
#include "ParameterListing.h"
#include "ProgressBar.h"
#include "RenderSession.h"
#include "RendererPresets.h"
#include "RenderSummary.h"
#include "SoundFileInput.h"

namespace
{
int report (const Failure& failure, std::ostream& err)
{
    err << nativepath::shown ("braidwell: " + failure.message) << std::endl;
    return (int) failure.code;
}

// A listing that did not reach its reader (a full disk, a closed pipe) is a failure.
int finishListing (std::ostream& out, std::ostream& err)
{
    out << std::flush;
    if (out)
        return (int) ExitCode::ok;
    return report (Failure { ExitCode::io, "cannot write to the standard output" }, err);
}

int renderAudio (RenderSession& session, AudioInput& input, const RenderOptions& options, std::ostream& out, std::ostream& err)
{
    const auto length = input.length();
    RenderStats stats;
    std::optional<ProgressBar> bar;
    bar.emplace (err, length.has_value() && ProgressBar::wanted ((double) *length / input.sampleRate()));
    // An output on the standard output, by "-" or by a name such as /dev/stdout, leaves the
    // summary to the error stream.
    const bool audioOnStandardOutput = options.output == RenderOptions::kStandardStream
                                       || OutputPaths::isStandardOutput (RenderSession::resolve (options.output));
    bool outputOnStandardOutput = audioOnStandardOutput;
    for (const auto* extra : { &options.meters, &options.stateOut, &options.snapshot, &options.report, &options.plot })
        outputOnStandardOutput = outputOnStandardOutput || (extra->isNotEmpty() && OutputPaths::isStandardOutput (RenderSession::resolve (*extra)));
    auto& summary = outputOnStandardOutput ? err : out;
    // The summary is part of the run: written before the outputs go into place, and a
    // summary that cannot be written (a full disk, a closed pipe) fails the run with every
    // file as it was.
    const auto failure = session.run (
        input, options, [&bar] (double done) { bar->update (done); }, stats,
        [&] (const RenderStats& finished) -> std::optional<Failure> {
            bar.reset();
            for (const auto& warning : session.warnings())
                err << nativepath::shown ("braidwell: warning: " + warning) << std::endl;
            summary << nativepath::shown (RenderSummary::format (finished, audioOnStandardOutput ? juce::String ("standard output")
                                                                                                  : RenderSession::resolve (options.output).getFullPathName()))
                    << std::flush;
            if (! summary)
                return Failure { ExitCode::io, "cannot write to the standard output" };
            return std::nullopt;
        });
    bar.reset();
    if (failure)
        return report (*failure, err);
    return (int) ExitCode::ok;
}
} // namespace

int Commands::run (const RenderOptions& options, std::ostream& out, std::ostream& err, const WindowPainter& paintWindow)
{
    switch (options.command)
    {
        case Command::render: return render (options, out, err, paintWindow);
        case Command::params: return params (out, err);
        case Command::demo: return demo (options, out, err, paintWindow);
        case Command::presets: return presets (out, err);
        case Command::help:
            out << CommandLine::usage();
            return finishListing (out, err);
        case Command::none: break;
    }
    err << CommandLine::usage();
    return (int) ExitCode::usage;
}

int Commands::render (const RenderOptions& options, std::ostream& out, std::ostream& err, const WindowPainter& paintWindow)
{
    if (options.isBatch())
        return BatchRender::run (options, out, err);

    const bool fromStandardInput = options.input == RenderOptions::kStandardStream;
    const auto input = fromStandardInput ? juce::File() : RenderSession::resolve (options.input);
    RenderSession session (paintWindow);
    if (auto failure = session.configure (options, input))
        return report (*failure, err);

    std::unique_ptr<AudioInput> reader;
    if (auto failure = fromStandardInput ? SoundFileInput::openStandardInput (reader) : SoundFileInput::open (input, reader))
        return report (*failure, err);
    return renderAudio (session, *reader, options, out, err);
}

int Commands::params (std::ostream& out, std::ostream& err)
{
    out << ParameterListing::format();
    return finishListing (out, err);
}

int Commands::presets (std::ostream& out, std::ostream& err)
{
    out << RendererPresets::list();
    return finishListing (out, err);
}

int Commands::demo (const RenderOptions& options, std::ostream& out, std::ostream& err, const WindowPainter& paintWindow)
{
    auto demoOptions = options;
    demoOptions.assignments = DemoMix::settings();
    RenderSession session (paintWindow);
    if (auto failure = session.configure (demoOptions, {}))
        return report (*failure, err);

    MemoryInput mix (DemoMix::make(), "the demo mix");
    return renderAudio (session, mix, demoOptions, out, err);
}
