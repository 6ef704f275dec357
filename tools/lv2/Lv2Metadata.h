#pragma once

#include <string>

// Mends the Turtle that JUCE 7 writes into the LV2 bundle, so that the schemas validate it
// and hosts can file and label the plug-in: the compressor class, a unit on every
// parameter from the parameter table, and JUCE's few misplaced statements corrected. Each
// edit expects JUCE's text exactly once and reports what it did not find, so a JUCE whose
// output differs fails the build instead of shipping half-mended metadata.
namespace lv2metadata
{
struct Result
{
    std::string text;
    std::string error; // empty on success
};

// dsp.ttl: the plug-in's description and its parameters.
Result mendPlugin (std::string text);
// manifest.ttl: the plug-in's class, and the property the preset stores its program in.
Result mendManifest (std::string text, const std::string& pluginUri);
// ui.ttl: features and extension data each where the schema puts them.
Result mendUi (std::string text);
} // namespace lv2metadata
