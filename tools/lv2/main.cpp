#include "Lv2Turtle.h"

#include <fstream>
#include <cstdio>
#include <iostream>

// Usage: braidwell_lv2_turtle BUNDLE_FOLDER PLUGIN_URI BINARY_NAME VERSION
// Writes the LV2 bundle's Turtle next to the plug-in's binary.
int main (int argc, char** argv)
{
    if (argc != 5)
    {
        std::cerr << "usage: braidwell_lv2_turtle BUNDLE_FOLDER PLUGIN_URI BINARY_NAME VERSION" << std::endl;
        return 2;
    }
    const std::string folder = argv[1];
    lv2turtle::Identity identity;
    identity.uri = argv[2];
    identity.binary = argv[3];
    auto& version = identity.version;
    if (std::sscanf (argv[4], "%d.%d.%d", &version.major, &version.minor, &version.micro) != 3)
    {
        std::cerr << "version " << argv[4] << " is not MAJOR.MINOR.MICRO" << std::endl;
        return 2;
    }
    if (const auto problem = lv2turtle::problem (identity); ! problem.empty())
    {
        std::cerr << "braidwell_lv2_turtle: " << problem << std::endl;
        return 1;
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
        out.close();
        if (! out)
        {
            std::cerr << path << ": cannot write" << std::endl;
            return 1;
        }
    }
    return 0;
}
