#pragma once

#include "ParameterTable.h"

#include <string>
#include <vector>

// The LV2 bundle's Turtle, written at build time from the parameter table, the port
// layout and the factory presets, so the metadata cannot drift from the code.
namespace lv2turtle
{
struct Identity
{
    std::string uri;     // the plug-in's URI; the window's is uri + ":UI"
    std::string binary;  // the shared library's file name in the bundle
    // The plug-in's; LV2's version is its minor and micro numbers.
    params::Version version;
};

struct Bundle
{
    std::string manifest; // manifest.ttl
    std::string plugin;   // dsp.ttl: ports, features
    std::string ui;       // ui.ttl
    std::string presets;  // presets.ttl: the factory presets as port values
};

Bundle write (const Identity&, const std::vector<params::Parameter>& parameters = params::all());

// Why a bundle of that identity cannot describe these parameters, or empty. Their ports
// must fit the layout (lv2ports::layoutProblem), and the version must follow LV2's rules:
// a version that adds ports to the first release's raises the minor version above 0 (the
// first release's), and a release (even minor and micro numbers) holds no port of a later
// one; a development version (odd) holds the ports of the release it leads to.
std::string problem (const Identity&, const std::vector<params::Parameter>& parameters = params::all());

// The window's URI for a plug-in URI.
std::string uiUri (const std::string& pluginUri);
// The preset URI of host program index (from 0).
std::string presetUri (const std::string& pluginUri, int index);
} // namespace lv2turtle
