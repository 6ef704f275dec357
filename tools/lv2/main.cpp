#include "Lv2Metadata.h"

#include <fstream>
#include <iostream>
#include <sstream>

// Usage: braidwell_lv2_metadata BUNDLE_FOLDER PLUGIN_URI
// Runs after JUCE has written the bundle's Turtle and mends it in place.
namespace
{
bool mend (const std::string& path, lv2metadata::Result (*how) (std::string))
{
    std::ifstream in (path);
    std::stringstream text;
    text << in.rdbuf();
    if (! in)
    {
        std::cerr << path << ": cannot read" << std::endl;
        return false;
    }
    const auto result = how (text.str());
    if (! result.error.empty())
    {
        std::cerr << path << ": " << result.error << std::endl;
        return false;
    }
    std::ofstream out (path, std::ios::trunc);
    out << result.text;
    return static_cast<bool> (out);
}

std::string pluginUri;
lv2metadata::Result mendManifest (std::string text) { return lv2metadata::mendManifest (std::move (text), pluginUri); }
} // namespace

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: braidwell_lv2_metadata BUNDLE_FOLDER PLUGIN_URI" << std::endl;
        return 2;
    }
    const std::string bundle = argv[1];
    pluginUri = argv[2];
    const bool ok = mend (bundle + "/dsp.ttl", lv2metadata::mendPlugin)
                 && mend (bundle + "/manifest.ttl", mendManifest)
                 && mend (bundle + "/ui.ttl", lv2metadata::mendUi);
    return ok ? 0 : 1;
}
