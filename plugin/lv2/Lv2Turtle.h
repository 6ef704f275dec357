#pragma once

#include <string>

// The LV2 bundle's Turtle, written at build time from the parameter table, the port
// layout and the factory presets, so the metadata cannot drift from the code.
namespace lv2turtle
{
struct Identity
{
    std::string uri;     // the plug-in's URI; the window's is uri + ":UI"
    std::string binary;  // the shared library's file name in the bundle
    std::string version; // "1.0.0"
    int minorVersion = 0, microVersion = 0;
};

struct Bundle
{
    std::string manifest; // manifest.ttl
    std::string plugin;   // dsp.ttl: ports, features
    std::string ui;       // ui.ttl
    std::string presets;  // presets.ttl: the factory presets as port values
};

Bundle write (const Identity&);

// The window's URI for a plug-in URI.
std::string uiUri (const std::string& pluginUri);
// The preset URI of host program index (from 0).
std::string presetUri (const std::string& pluginUri, int index);
} // namespace lv2turtle
