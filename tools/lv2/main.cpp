/*
 * Turns four command-line arguments into an identity, generates the bundle's Turtle texts in
 * memory and writes them into the folder one after another. Nothing is written until the arguments
 * have passed their checks. It exits with 2 for bad arguments, 1 for a failed write and 0 on
 * success; a failed write leaves the files before it in place.
 */
#include "Lv2Turtle.h"

#include <fstream>
#include <cstdio>
#include <iostream>

// Usage: braidwell_lv2_turtle BUNDLE_FOLDER PLUGIN_URI BINARY_NAME VERSION
// Writes the LV2 bundle's Turtle next to the plug-in's binary.
int main (int argc, char** argv)
{
    // argc counts the program's name too.
    if (argc != 5)
    {
        std::cerr << "usage: braidwell_lv2_turtle BUNDLE_FOLDER PLUGIN_URI BINARY_NAME VERSION" << std::endl;
        return 2;
    }
    const std::string folder = argv[1];
    lv2turtle::Identity identity;
    identity.uri = argv[2];
    identity.binary = argv[3];
    identity.version = argv[4];
    // "1.2.3": LV2 versions are the minor and micro numbers.
    if (std::sscanf (identity.version.c_str(), "%*d.%d.%d", &identity.minorVersion, &identity.microVersion) != 2)
    {
        std::cerr << "version " << identity.version << " is not MAJOR.MINOR.MICRO" << std::endl;
        return 2;
    }
    const auto bundle = lv2turtle::write (identity);
    const std::pair<const char*, const std::string*> files[] = {
        { "manifest.ttl", &bundle.manifest }, { "dsp.ttl", &bundle.plugin }, { "ui.ttl", &bundle.ui }, { "presets.ttl", &bundle.presets },
    };
    for (const auto& [name, text] : files)
    {
        const auto path = folder + "/" + name;
        std::ofstream out (path, std::ios::trunc);
        out << *text;
        // Closing flushes the buffer, so the test below catches a full disk as well as a file that
        // never opened.
        out.close();
        if (! out)
        {
            std::cerr << path << ": cannot write" << std::endl;
            return 1;
        }
    }
    return 0;
}
