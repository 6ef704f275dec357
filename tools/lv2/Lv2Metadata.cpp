#include "Lv2Metadata.h"

#include "ParameterTable.h"

#include <vector>

namespace lv2metadata
{
namespace
{
// Replaces the one occurrence of from; anything else is an error for the caller to report.
bool replaceOnce (std::string& text, const std::string& from, const std::string& to, std::string& error)
{
    const auto at = text.find (from);
    if (at == std::string::npos || text.find (from, at + 1) != std::string::npos)
    {
        error = "expected exactly one \"" + from + "\"";
        return false;
    }
    text.replace (at, from.size(), to);
    return true;
}

const char* unitOf (const params::Family& family)
{
    if (family.isChoice())
        return nullptr;
    switch (family.unit)
    {
        case params::Unit::decibels: return "units:db";
        case params::Unit::milliseconds: return "units:ms";
        case params::Unit::hertz: return "units:hz";
        case params::Unit::ratio: return "plug:ratioUnit";
        case params::Unit::none: break;
    }
    return nullptr;
}

// LV2's units have none for a compression ratio, so the bundle defines its own.
const char* kRatioUnit = "plug:ratioUnit\n"
                         "\ta units:Unit ;\n"
                         "\trdfs:label \"ratio\" ;\n"
                         "\tunits:symbol \":1\" ;\n"
                         "\tunits:render \"%.1f:1\" .\n\n";
} // namespace

Result mendPlugin (std::string text)
{
    std::string error;
    // The plug-in is a compressor; JUCE also hangs doap:maintainer and doap:release on it,
    // which belong to a doap:Project.
    if (! replaceOnce (text, "\ta lv2:Plugin ;\n\tdoap:name", "\ta lv2:Plugin , lv2:CompressorPlugin , doap:Project ;\n\tdoap:name", error))
        return { {}, error };

    for (const auto& p : params::all())
    {
        const std::string subject = "plug:" + p.id + "\n\ta lv2:Parameter ;\n";
        const auto start = text.find (subject);
        if (start == std::string::npos)
            return { {}, "no lv2:Parameter for " + p.id };
        const auto end = text.find (" .\n", start);
        std::string block = text.substr (start, end - start);

        // Scale points are enough for hosts to offer the choices; the enumeration port
        // property applies to ports, not parameters.
        const std::string enumeration = "\tlv2:portProperty lv2:enumeration ;\n";
        if (p.family->isChoice() && ! replaceOnce (block, enumeration, "", error))
            return { {}, p.id + ": " + error };

        if (const char* unit = unitOf (*p.family))
        {
            const std::string range = "\trdfs:range atom:Float ;\n";
            if (! replaceOnce (block, range, range + "\tunits:unit " + unit + " ;\n", error))
                return { {}, p.id + ": " + error };
        }
        text.replace (start, end - start, block);
    }

    const auto firstParameter = text.find ("plug:" + params::all().front().id + "\n");
    text.insert (firstParameter, kRatioUnit);
    return { text, {} };
}

Result mendManifest (std::string text, const std::string& pluginUri)
{
    std::string error;
    const std::string plugin = "<" + pluginUri + ">\n\ta lv2:Plugin ;\n";
    if (! replaceOnce (text, plugin, "<" + pluginUri + ">\n\ta lv2:Plugin , lv2:CompressorPlugin ;\n", error))
        return { {}, error };

    // The preset stores the program number under a property JUCE names but never defines.
    const std::string rdfsPrefix = "@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n";
    if (! replaceOnce (text, rdfsPrefix, "@prefix rdf:   <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n" + rdfsPrefix, error))
        return { {}, error };
    text += "\n<" + pluginUri + ":Program>\n\ta rdf:Property ;\n\trdfs:label \"Program\" ;\n"
            "\trdfs:comment \"The program a preset selects.\" .\n";
    return { text, {} };
}

Result mendUi (std::string text)
{
    std::string error;
    // No-user-resize is a feature, not extension data; the options interface is extension
    // data, not a feature.
    if (! replaceOnce (text, "\t\topts:interface ,\n\t\tui:noUserResize ,\n\t\tui:resize ;", "\t\topts:interface ,\n\t\tui:resize ;", error))
        return { {}, error };
    if (! replaceOnce (text, "\t\tui:noUserResize ,\n\t\topts:interface ,\n\t\topts:options ;", "\t\tui:noUserResize ,\n\t\topts:options ;", error))
        return { {}, error };
    return { text, {} };
}
} // namespace lv2metadata
