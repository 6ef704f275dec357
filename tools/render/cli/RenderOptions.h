#pragma once

#include <juce_core/juce_core.h>

enum class Command
{
    none, // no arguments: the usage, as an error
    help,
    render,
    params,
    demo,
    presets
};

// Everything the command line asks for, as typed; paths are not yet resolved or checked.
struct RenderOptions
{
    static constexpr int kDefaultBlockSize = 512;
    static constexpr int kFloatBits = 32;
    // --jobs when not given: one render per core.
    static constexpr int kJobsPerCore = 0;
    static constexpr int kMaxJobs = 256;
    // As an input or output name: the standard input or output.
    static constexpr const char* kStandardStream = "-";

    Command command = Command::none;
    juce::String input;  // "-": the standard input
    juce::String output; // "-": the standard output
    juce::StringArray assignments; // "ID=VALUE", in the order given
    juce::String stateIn;
    juce::String stateOut;
    juce::String meters;
    juce::String snapshot; // PNG of the window after the render
    int snapshotScale = 0; // percent; 0 paints the plug-in's editor alone at 100 %
    juce::String preset;   // factory or user preset to start from
    int blockSize = kDefaultBlockSize;
    int bits = kFloatBits; // 32 is float (the widest a format takes); 16 and 24 are PCM
    juce::String format;   // "wav" or "flac"; empty: from the output's extension
    bool dither = true;    // TPDF dither on 16-bit output
    bool loudness = true;  // measure and print loudness and true peak
    bool delta = false;    // render the delta (the listening aid), not the output

    // Many inputs into one folder; input and output stay empty then.
    juce::StringArray inputs;
    juce::String outDir;
    int jobs = kJobsPerCore;
    bool overwrite = false;

    juce::String report;     // JSON with the loudness and gain reduction
    juce::String plot;       // PNG of the gain reduction and levels over time
    juce::String automation; // CSV of timed parameter changes

    bool isBatch() const { return outDir.isNotEmpty(); }
};
