/*
 * Carries one render from its options to its finished files. configure() checks the options and
 * sets up the processor, the output format and the automation; run() relies on all three, so it
 * must come second. Each block is read, measured, processed in place, measured again and written,
 * and the extra files follow once the audio is complete. The first failure ends the work and is
 * returned to the caller.
 */
#include "RenderSession.h"

#include "AtomicFileWriter.h"
#include "AudioFileWriter.h"
#include "Interruption.h"
#include "MeterLog.h"
#include "OutputPaths.h"
#include "ParameterSetter.h"
#include "RenderPlot.h"
#include "RenderReport.h"
#include "RendererPresets.h"
#include "StagedFile.h"
#include "StateFile.h"

#include <vector>

RenderSession::RenderSession (WindowPainter painter) : paintWindow (std::move (painter)) {}

// An empty path stays a default File, which stands for none. An absolute path is kept as it is,
// since getChildFile() returns it unchanged.
juce::File RenderSession::resolve (const juce::String& path)
{
    return path.isEmpty() ? juce::File() : juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

std::optional<Failure> RenderSession::configure (const RenderOptions& options, const juce::File& input)
{
    if (options.snapshot.isNotEmpty() && paintWindow == nullptr)
        return Failure::usage ("--snapshot: this build of the renderer cannot paint the window");

    const auto output = resolve (options.output);
    juce::Array<juce::File> outputs { output };
    // The optional outputs join the list so that they are checked against the input, the audio
    // output and each other.
    for (const auto& extra : { options.meters, options.stateOut, options.snapshot, options.report, options.plot })
        if (extra.isNotEmpty())
            outputs.add (resolve (extra));
    if (auto failure = OutputPaths::check (input, outputs))
        return failure;
    if (auto failure = OutputFormat::choose (options, output, format))
        return failure;
    if (auto failure = OutputPaths::checkFolders (outputs))
        return failure;

    // All assignments are checked before any is applied or any file is read.
    ParameterSetter setter (processor.apvts);
    // Parsed settings wait here until the state and the preset are in place.
    std::vector<ParameterSetting> settings ((size_t) options.assignments.size());
    for (int i = 0; i < options.assignments.size(); ++i)
        if (auto failure = setter.parse (options.assignments[i], settings[(size_t) i]))
            return failure;
    if (options.automation.isNotEmpty())
        if (auto failure = automation.load (resolve (options.automation), setter))
            return failure;

    // The preset is looked up before the state file is loaded but applied after it, so an unknown
    // name is refused before that load.
    ParameterSnapshot preset;
    if (options.preset.isNotEmpty())
        if (auto failure = RendererPresets::find (options.preset, processor, preset))
            return failure;

    if (options.stateIn.isNotEmpty())
        if (auto failure = StateFile::load (resolve (options.stateIn), processor))
            return failure;

    if (options.preset.isNotEmpty())
        RendererPresets::apply (preset, processor);

    // Later sources override earlier ones: state file, then preset, then assignments. If all three
    // set the same parameter, the assignment stands, and of two assignments to it the last one
    // does.
    for (const auto& setting : settings)
        setter.apply (setting);
    return std::nullopt;
}

std::optional<Failure> RenderSession::run (juce::AudioFormatReader& input, const RenderOptions& options,
                                           const Progress& progress, RenderStats& stats)
{
    // The timeline gets its columns only when a plot is asked for; otherwise the count is 0.
    RenderAnalysis analysis ((int) input.numChannels, input.sampleRate, input.lengthInSamples, options.blockSize, options.loudness,
                             options.plot.isNotEmpty() ? RenderPlot::kColumns : 0);
    if (auto failure = stream (input, options, progress, analysis))
        return failure;
    stats = analysis.finish();
    return writeExtras (options, analysis, stats);
}

std::optional<Failure> RenderSession::stream (juce::AudioFormatReader& input, const RenderOptions& options,
                                              const Progress& progress, RenderAnalysis& analysis)
{
    const auto output = resolve (options.output);
    const int numChannels = (int) input.numChannels;
    const auto length = input.lengthInSamples;

    // A return before finish() leaves nothing under the output's name.
    AudioFileWriter writer (output, format);
    if (auto failure = writer.open (input.sampleRate, numChannels))
        return failure;

    // The order of these three matters: locals are destroyed in reverse, so on an early return the
    // log goes before the stream it refers to, and the stream closes before its staged file goes.
    std::optional<StagedFile> meterFile;
    std::unique_ptr<juce::FileOutputStream> meterStream;
    std::optional<MeterLog> meters;
    if (options.meters.isNotEmpty())
    {
        meterFile.emplace (resolve (options.meters));
        meterStream = std::make_unique<juce::FileOutputStream> (meterFile->file());
        if (meterStream->failedToOpen())
            return Failure::io (meterFile->target(), "cannot write: " + meterStream->getStatus().getErrorMessage());
        meters.emplace (*meterStream);
    }

    Renderer renderer (processor, options.blockSize);
    renderer.prepare (numChannels, input.sampleRate);
    const ParameterSetter setter (processor.apvts);
    juce::AudioBuffer<float> block (numChannels, options.blockSize);
    for (juce::int64 start = 0; start < length; start += options.blockSize)
    {
        if (Interruption::requested())
            return Failure::io (output, "interrupted; nothing written");
        // The last block may be short: 1200 samples in blocks of 512 give 512, 512 and 176.
        const int count = (int) std::min<juce::int64> (options.blockSize, length - start);
        // The buffer starts at full block size, so shrinking it reuses the same memory.
        block.setSize (numChannels, count, false, false, true);
        // Mono input has no right channel to ask for.
        if (! input.read (&block, 0, count, start, true, numChannels > 1))
            return Failure::io (output, "cannot decode the input's audio at sample " + juce::String (start));

        // The input must be measured now, because the processor overwrites the block.
        analysis.input (block);
        // Changes due anywhere in this block are applied before it is processed, so they take
        // effect from its start.
        automation.applyBefore (start + count, input.sampleRate, setter);
        renderer.process (block);
        analysis.output (block, start, processor);
        if (meters)
            meters->capture (processor);
        if (auto failure = writer.write (block))
            return failure;
        // The callback may be empty. The fraction counts finished samples, so 512 of 1200 gives
        // about 0.43 and the last block gives exactly 1.
        if (progress)
            progress ((double) (start + count) / (double) length);
    }
    renderer.release();

    // The audio is committed before the meter log, so a failure with the log leaves the finished
    // audio in place.
    if (auto failure = writer.finish())
        return failure;
    if (meters)
    {
        // Flushing first brings out write errors that buffering would hide until the stream is
        // gone.
        meterStream->flush();
        if (meterStream->getStatus().failed())
            return Failure::io (meterFile->target(), "cannot write: " + meterStream->getStatus().getErrorMessage());
        // The stream is closed before its file is committed.
        meterStream.reset();
        return meterFile->commit();
    }
    return std::nullopt;
}

std::optional<Failure> RenderSession::writeExtras (const RenderOptions& options, const RenderAnalysis& analysis, const RenderStats& stats)
{
    // Saved after the render, so the state includes the parameter values that automation left
    // behind.
    if (options.stateOut.isNotEmpty())
        if (auto failure = StateFile::save (resolve (options.stateOut), processor))
            return failure;

    // configure() has already refused a snapshot without a painter, so paintWindow can be called
    // here.
    if (options.snapshot.isNotEmpty())
        if (auto failure = paintWindow (processor, resolve (options.snapshot), options.snapshotScale))
            return failure;

    if (options.report.isNotEmpty())
        if (auto failure = AtomicFileWriter::write (resolve (options.report), RenderReport::toJson (stats)))
            return failure;

    if (options.plot.isNotEmpty() && analysis.timeline() != nullptr)
        if (auto failure = RenderPlot::write (*analysis.timeline(), stats.seconds(), resolve (options.plot)))
            return failure;
    return std::nullopt;
}
