#pragma once

#include <juce_core/juce_core.h>

enum class Command
{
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

    Command command = Command::help;
    juce::String input;
    juce::String output;
    juce::StringArray assignments; // "ID=VALUE", in the order given
    juce::String stateIn;
    juce::String stateOut;
    juce::String meters;
    juce::String snapshot; // PNG of the window after the render
    int snapshotScale = 0; // percent; 0 paints the plug-in's editor alone at 100 %
    juce::String preset;   // factory or user preset to start from
    int blockSize = kDefaultBlockSize;
    int bits = kFloatBits; // 32 is float; 16 and 24 are PCM
};
