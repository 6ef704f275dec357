#include "RenderSession.h"

#include "AtomicFileWriter.h"
#include "MeterLog.h"
#include "OutputPaths.h"
#include "ParameterSetter.h"
#include "RendererPresets.h"
#include "StateFile.h"
#include "WavEncoder.h"

#include <vector>

RenderSession::RenderSession (WindowPainter painter) : paintWindow (std::move (painter)) {}

juce::File RenderSession::resolve (const juce::String& path)
{
    return path.isEmpty() ? juce::File() : juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

std::optional<Failure> RenderSession::configure (const RenderOptions& options, const juce::File& input)
{
    if (options.snapshot.isNotEmpty() && paintWindow == nullptr)
        return Failure::usage ("--snapshot: this build of the renderer cannot paint the window");

    juce::Array<juce::File> outputs { resolve (options.output) };
    for (const auto& extra : { options.meters, options.stateOut, options.snapshot })
        if (extra.isNotEmpty())
            outputs.add (resolve (extra));
    if (auto failure = OutputPaths::check (input, outputs))
        return failure;
    if (auto failure = OutputPaths::checkFolders (outputs))
        return failure;

    // All assignments are checked before any is applied or any file is read.
    ParameterSetter setter (processor.apvts);
    std::vector<ParameterSetting> settings ((size_t) options.assignments.size());
    for (int i = 0; i < options.assignments.size(); ++i)
        if (auto failure = setter.parse (options.assignments[i], settings[(size_t) i]))
            return failure;

    ParameterSnapshot preset;
    if (options.preset.isNotEmpty())
        if (auto failure = RendererPresets::find (options.preset, processor, preset))
            return failure;

    if (options.stateIn.isNotEmpty())
        if (auto failure = StateFile::load (resolve (options.stateIn), processor))
            return failure;

    if (options.preset.isNotEmpty())
        RendererPresets::apply (preset, processor);

    for (const auto& setting : settings)
        setter.apply (setting);
    return std::nullopt;
}

std::optional<Failure> RenderSession::run (AudioData& audio, const RenderOptions& options,
                                           const Renderer::Progress& progress, RenderStats& stats)
{
    MeterLog meters;
    Renderer renderer (processor, options.blockSize);
    stats = renderer.render (audio, options.meters.isNotEmpty() ? &meters : nullptr, progress);

    const auto output = resolve (options.output);
    juce::MemoryBlock wav;
    if (! WavEncoder::encode (audio.samples, audio.sampleRate, options.bits, wav))
        return Failure::io (output, "cannot encode " + juce::String (options.bits) + "-bit WAV at "
                                        + juce::String (audio.sampleRate) + " Hz");
    if (auto failure = AtomicFileWriter::write (output, wav))
        return failure;

    if (options.meters.isNotEmpty())
        if (auto failure = AtomicFileWriter::write (resolve (options.meters), meters.toCsv()))
            return failure;

    if (options.stateOut.isNotEmpty())
        if (auto failure = StateFile::save (resolve (options.stateOut), processor))
            return failure;

    if (options.snapshot.isNotEmpty())
        if (auto failure = paintWindow (processor, resolve (options.snapshot), options.snapshotScale))
            return failure;
    return std::nullopt;
}
