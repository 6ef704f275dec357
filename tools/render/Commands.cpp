/*
 * Sends the parsed command to its handler and turns the outcome into an exit status. Single
 * renders and the demo both configure a RenderSession and then share renderAudio(), one reading
 * from a file and the other from memory. Results go to out, while failures, usage and the progress
 * bar go to err, so redirected output holds results alone.
 */
#include "Commands.h"

#include "AudioFileReader.h"
#include "BatchRender.h"
#include "BufferAudioReader.h"
#include "CommandLine.h"
#include "DemoMix.h"
#include "ParameterListing.h"
#include "ProgressBar.h"
#include "RenderSession.h"
#include "RendererPresets.h"
#include "RenderSummary.h"

namespace
{
int report (const Failure& failure, std::ostream& err)
{
    err << "braidwell: " << failure.message << std::endl;
    return (int) failure.code;
}

int renderAudio (RenderSession& session, juce::AudioFormatReader& input, const RenderOptions& options, std::ostream& out,
                 std::ostream& err)
{
    const double seconds = (double) input.lengthInSamples / input.sampleRate;
    RenderStats stats;
    std::optional<Failure> failure;
    {
        // The bar lives in its own scope, so it is destroyed before the failure or the summary is
        // printed.
        ProgressBar bar (err, ProgressBar::wanted (seconds));
        failure = session.run (input, options, [&bar] (double done) { bar.update (done); }, stats);
    }
    if (failure)
        return report (*failure, err);
    out << RenderSummary::format (stats, RenderSession::resolve (options.output)) << std::flush;
    return (int) ExitCode::ok;
}
} // namespace

int Commands::run (const RenderOptions& options, std::ostream& out, std::ostream& err, const WindowPainter& paintWindow)
{
    switch (options.command)
    {
        case Command::render: return render (options, out, err, paintWindow);
        case Command::params: return params (out);
        case Command::demo: return demo (options, out, err, paintWindow);
        case Command::presets: return presets (out);
        // Help leaves the switch for the usage text below, and so returns the usage status.
        case Command::help: break;
    }
    err << CommandLine::usage();
    return (int) ExitCode::usage;
}

int Commands::render (const RenderOptions& options, std::ostream& out, std::ostream& err, const WindowPainter& paintWindow)
{
    // A batch goes its own way before the single input is resolved.
    if (options.isBatch())
        return BatchRender::run (options, out, err);

    const auto input = RenderSession::resolve (options.input);
    RenderSession session (paintWindow);
    // Options are checked before the input is opened, so a bad one is reported without touching
    // the audio.
    if (auto failure = session.configure (options, input))
        return report (*failure, err);

    std::unique_ptr<juce::AudioFormatReader> reader;
    if (auto failure = AudioFileReader::open (input, reader))
        return report (*failure, err);
    return renderAudio (session, *reader, options, out, err);
}

int Commands::params (std::ostream& out)
{
    out << ParameterListing::format() << std::flush;
    return (int) ExitCode::ok;
}

int Commands::presets (std::ostream& out)
{
    out << RendererPresets::list() << std::flush;
    return (int) ExitCode::ok;
}

int Commands::demo (const RenderOptions& options, std::ostream& out, std::ostream& err, const WindowPainter& paintWindow)
{
    auto demoOptions = options;
    // The demo's own settings replace any assignments given on the command line; the other options
    // still apply.
    demoOptions.assignments = DemoMix::settings();
    RenderSession session (paintWindow);
    // The empty File means there is no input, so the outputs are compared only with each other.
    if (auto failure = session.configure (demoOptions, {}))
        return report (*failure, err);

    BufferAudioReader mix (DemoMix::make());
    return renderAudio (session, mix, demoOptions, out, err);
}
