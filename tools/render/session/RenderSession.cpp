#include "RenderSession.h"

#include "AudioFileWriter.h"
#include "MeterLog.h"
#include "NativePath.h"
#include "NonFiniteInput.h"
#include "OutputPaths.h"
#include "ParameterSetter.h"
#include "PresetLibrary.h"
#include "RenderPlot.h"
#include "RenderReport.h"
#include "RendererPresets.h"
#include "StagedFileStream.h"
#include "StagedOutputs.h"
#include "StateFile.h"

#include <vector>

RenderSession::RenderSession (WindowPainter painter) : paintWindow (std::move (painter)) {}

juce::File RenderSession::resolve (const juce::String& path)
{
    return path.isEmpty() ? juce::File() : nativepath::currentFolder().getChildFile (path);
}

std::optional<Failure> RenderSession::configure (const RenderOptions& options, const juce::File& input)
{
    if (options.snapshot.isNotEmpty() && paintWindow == nullptr)
        return Failure::usage ("--snapshot: this build of the renderer cannot paint the window");

    const bool toStandardOutput = options.output == RenderOptions::kStandardStream;
    const auto output = toStandardOutput ? juce::File() : resolve (options.output);
    std::vector<OutputPaths::Output> outputs { { output, toStandardOutput ? juce::String ("standard output") : output.getFullPathName() } };
    for (const auto& extra : { options.meters, options.stateOut, options.snapshot, options.report, options.plot })
        if (extra.isNotEmpty())
            outputs.push_back ({ resolve (extra), resolve (extra).getFullPathName() });

    // Every file read before any is read, so no output can clobber one. The demo reads none;
    // "-" reads the standard input.
    std::vector<OutputPaths::Input> inputs;
    if (input != juce::File() || options.input == RenderOptions::kStandardStream)
        inputs.push_back ({ input, "the input file" });
    if (options.stateIn.isNotEmpty())
        inputs.push_back ({ resolve (options.stateIn), "the --state file" });
    if (options.automation.isNotEmpty())
        inputs.push_back ({ resolve (options.automation), "the --automate file" });
    if (options.preset.isNotEmpty() && PresetLibrary().names().contains (options.preset))
        inputs.push_back ({ PresetLibrary().storedFile (options.preset), "the preset's file" });
    if (auto failure = OutputPaths::check (inputs, outputs))
        return failure;
    if (auto failure = OutputFormat::choose (options, output, format))
        return failure;
    if (auto failure = OutputPaths::checkFolders (outputs))
        return failure;

    // All assignments are checked before any is applied or any file is read.
    ParameterSetter setter (processor.apvts);
    std::vector<ParameterSetting> settings ((size_t) options.assignments.size());
    for (int i = 0; i < options.assignments.size(); ++i)
        if (auto failure = setter.parse (options.assignments[i], settings[(size_t) i]))
            return failure;
    if (options.automation.isNotEmpty())
        if (auto failure = automation.load (resolve (options.automation), setter))
            return failure;

    ParameterSnapshot preset;
    if (options.preset.isNotEmpty())
        if (auto failure = RendererPresets::find (options.preset, processor, preset))
            return failure;

    if (options.stateIn.isNotEmpty())
        if (auto failure = StateFile::load (resolve (options.stateIn), processor))
            return failure;

    if (options.preset.isNotEmpty())
        RendererPresets::apply (preset, options.preset, processor);

    for (const auto& setting : settings)
        setter.apply (setting);
    return std::nullopt;
}

std::optional<Failure> RenderSession::run (AudioInput& input, const RenderOptions& options, const Progress& progress, RenderStats& stats,
                                           const BeforeCommit& beforeCommit, const std::function<void()>& committed)
{
    const int numChannels = input.numChannels();
    const auto length = input.length();
    RenderAnalysis analysis (numChannels, input.sampleRate(), length, options.blockSize, options.loudness,
                             options.plot.isNotEmpty() ? RenderPlot::kColumns : 0);

    StagedOutputs outputs;
    StagedFile* audioFile = nullptr;
    if (auto failure = outputs.add (options.output, resolve (options.output), audioFile))
        return failure;
    AudioFileWriter writer (*audioFile, format);
    if (auto failure = writer.open (input.sampleRate(), numChannels, length))
        return failure;

    std::optional<StagedFileStream> meterStream;
    std::optional<MeterLog> meters;
    if (options.meters.isNotEmpty())
    {
        StagedFile* meterFile = nullptr;
        if (auto failure = outputs.add (options.meters, resolve (options.meters), meterFile))
            return failure;
        meterStream.emplace (*meterFile);
        meters.emplace (*meterStream);
    }

    Renderer renderer (processor, options.blockSize);
    // Set first: the engine starts every gain where it is going.
    processor.setDelta (options.delta);
    renderer.prepare (numChannels, input.sampleRate());
    const ParameterSetter setter (processor.apvts);
    juce::AudioBuffer<float> buffer (numChannels, options.blockSize);
    juce::int64 nonFinite = 0;
    for (juce::int64 start = 0;;)
    {
        int count = 0;
        if (auto failure = input.read (buffer, count))
            return failure;
        if (count == 0)
            break;
        // The samples read, in place: a shorter last block must not move channel 2.
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), numChannels, count);
        // The processor would silence them too; done first, the input's meters see what
        // the processor hears.
        for (int channel = 0; channel < numChannels; ++channel)
            nonFinite += nonfinite::silence (block.getWritePointer (channel), count);

        analysis.input (block);
        automation.applyBefore (start + count, input.sampleRate(), setter);
        renderer.process (block);
        analysis.output (block, start, processor);
        if (meters)
            meters->capture (processor);
        if (auto failure = writer.write (block))
            return failure;
        start += count;
        if (progress && length && *length > 0)
            progress ((double) start / (double) *length);
    }
    renderer.release();

    if (auto failure = writer.finish())
        return failure;
    if (meterStream)
    {
        meterStream->flush();
        if (meterStream->failure())
            return meterStream->failure();
    }
    stats = analysis.finish();
    stats.outputBits = format.bits;
    stats.clippedSamples = writer.clippedSamples();

    if (options.stateOut.isNotEmpty())
        if (auto failure = outputs.write (resolve (options.stateOut), StateFile::encode (processor)))
            return failure;
    if (options.snapshot.isNotEmpty())
    {
        juce::MemoryBlock png;
        if (auto failure = paintWindow (processor, options.snapshotScale, png))
            return Failure::io (resolve (options.snapshot), failure->message);
        if (auto failure = outputs.write (resolve (options.snapshot), png))
            return failure;
    }
    if (options.report.isNotEmpty())
        if (auto failure = outputs.write (resolve (options.report), RenderReport::toJson (stats)))
            return failure;
    if (options.plot.isNotEmpty() && analysis.timeline() != nullptr)
    {
        juce::MemoryBlock png;
        if (! RenderPlot::encode (*analysis.timeline(), stats.seconds(), png))
            return Failure::io (resolve (options.plot), "cannot encode the plot as PNG");
        if (auto failure = outputs.write (resolve (options.plot), png))
            return failure;
    }
    notes.clear();
    if (nonFinite > 0)
        notes.add (input.name() + ": " + juce::String (nonFinite) + " samples were NaN or infinite and were rendered as silence");
    if (const auto late = automation.unappliedWarning (stats.seconds()))
        notes.add (*late);
    if (beforeCommit != nullptr)
        if (auto failure = beforeCommit (stats))
            return failure;
    return outputs.commit (committed);
}
