#include "Lv2Turtle.h"

#include "FactoryPresets.h"
#include "InlineDisplayExtension.h"
#include "Lv2Ports.h"

#include <cstdio>
#include <sstream>

namespace lv2turtle
{
namespace
{
const char* kPrefixes = "@prefix atom:  <http://lv2plug.in/ns/ext/atom#> .\n"
                        "@prefix bufs:  <http://lv2plug.in/ns/ext/buf-size#> .\n"
                        "@prefix doap:  <http://usefulinc.com/ns/doap#> .\n"
                        "@prefix foaf:  <http://xmlns.com/foaf/0.1/> .\n"
                        "@prefix idpy:  <" QF_INLINEDISPLAY_PREFIX "> .\n"
                        "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n"
                        "@prefix opts:  <http://lv2plug.in/ns/ext/options#> .\n"
                        "@prefix pg:    <http://lv2plug.in/ns/ext/port-groups#> .\n"
                        "@prefix pprop: <http://lv2plug.in/ns/ext/port-props#> .\n"
                        "@prefix pset:  <http://lv2plug.in/ns/ext/presets#> .\n"
                        "@prefix rdf:   <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
                        "@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n"
                        "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
                        "@prefix ui:    <http://lv2plug.in/ns/extensions/ui#> .\n"
                        "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
                        "@prefix urid:  <http://lv2plug.in/ns/ext/urid#> .\n\n";

// A Turtle decimal: always with a point, so it reads as a number of the port's type.
std::string number (float value)
{
    char text[32];
    std::snprintf (text, sizeof text, "%.7g", (double) value);
    std::string s (text);
    if (s.find_first_of (".e") == std::string::npos)
        s += ".0";
    return s;
}

std::string quoted (const std::string& text) { return "\"" + text + "\""; }

std::string escapedPath (const std::string& file)
{
    std::string out;
    for (char c : file)
        out += c == ' ' ? std::string ("%20") : std::string (1, c);
    return "<" + out + ">";
}

std::string unitOf (const params::Family& family, const std::string& uri)
{
    switch (family.unit)
    {
        case params::Unit::decibels: return "units:db";
        case params::Unit::milliseconds: return "units:ms";
        case params::Unit::hertz: return "units:hz";
        case params::Unit::ratio: return "<" + uri + ":ratioUnit>";
        case params::Unit::none: break;
    }
    return {};
}

// A skewed control (frequencies, times, the ratio): hosts draw it on a log scale, the
// nearest LV2 can say to the window's curve (Ratio's default 4:1 sits at 52 % of a host's
// slider, against 54 % on the knob; linear, it sat at 29 %).
bool logarithmic (const params::Family& family)
{
    return family.range().skew < 1.0f && family.range().min > 0.0f;
}

void parameterPort (std::ostream& out, const params::Parameter& p, const std::string& uri)
{
    const auto& family = *p.family;
    const auto range = p.range();
    out << "[\n\t\ta lv2:InputPort , lv2:ControlPort ;\n"
        << "\t\tlv2:index " << p.lv2Port() << " ;\n"
        << "\t\tlv2:symbol " << quoted (p.id) << " ;\n"
        << "\t\tlv2:name " << quoted (p.name) << " ;\n"
        << "\t\tlv2:default " << number (p.defaultValue()) << " ;\n"
        << "\t\tlv2:minimum " << number (range.min) << " ;\n"
        << "\t\tlv2:maximum " << number (range.max) << " ;\n";
    if (family.scope == params::Scope::band)
        out << "\t\tpg:group <" << uri << ":band" << (p.index + 1) << "> ;\n";
    if (const auto unit = unitOf (family, uri); ! unit.empty())
        out << "\t\tunits:unit " << unit << " ;\n";
    if (family.isChoice())
    {
        // A switch is toggled; a choice of more is a menu of its values.
        out << (family.choiceCount() == 2 ? "\t\tlv2:portProperty lv2:toggled ;\n" : "\t\tlv2:portProperty lv2:integer , lv2:enumeration ;\n")
            << "\t\tlv2:scalePoint";
        for (int c = 0; c < family.choiceCount(); ++c)
            out << (c == 0 ? " " : " , ") << "[ rdfs:label " << quoted (family.choices[(size_t) c]) << " ; rdf:value " << number ((float) c) << " ]";
        out << " ;\n";
    }
    else if (family.hasOff())
    {
        out << "\t\tlv2:scalePoint [ rdfs:label \"OFF\" ; rdf:value " << number (range.min) << " ] ;\n";
    }
    if (logarithmic (family))
        out << "\t\tlv2:portProperty pprop:logarithmic ;\n";
    // A host that knows an earlier version of the plug-in may not connect it.
    if (params::kFirstRelease < p.since())
        out << "\t\tlv2:portProperty lv2:connectionOptional ;\n";
    out << "\t]";
}

void meterPort (std::ostream& out, int index)
{
    const auto& m = lv2ports::meter (index);
    out << "[\n\t\ta lv2:OutputPort , lv2:ControlPort ;\n"
        << "\t\tlv2:index " << lv2ports::kFirstMeter + (std::uint32_t) index << " ;\n"
        << "\t\tlv2:symbol " << quoted (m.symbol) << " ;\n"
        << "\t\tlv2:name " << quoted (m.name) << " ;\n"
        << "\t\tlv2:minimum " << number (m.minimum) << " ;\n"
        << "\t\tlv2:maximum " << number (m.maximum) << " ;\n"
        << "\t\tunits:unit units:db ;\n\t]";
}

std::string pluginTurtle (const Identity& id, const std::vector<params::Parameter>& parameters)
{
    std::ostringstream out;
    const auto& uri = id.uri;
    out << kPrefixes;
    // Ardour's extension, described here as its own documents would: a feature and extension data.
    out << "idpy:queue_draw\n\ta lv2:Feature .\n\nidpy:interface\n\ta lv2:ExtensionData .\n\n";
    out << "<" << uri << ":ratioUnit>\n\ta units:Unit ;\n\trdfs:label \"ratio\" ;\n\tunits:symbol \":1\" ;\n\tunits:render \"%.1f:1\" .\n\n";
    out << "<" << uri << ":input>\n\ta pg:StereoGroup , pg:InputGroup ;\n\tlv2:symbol \"input\" ;\n\trdfs:label \"Input\" .\n\n";
    out << "<" << uri << ":output>\n\ta pg:StereoGroup , pg:OutputGroup ;\n\tlv2:symbol \"output\" ;\n\trdfs:label \"Output\" .\n\n";
    for (int b = 0; b < params::kNumBands; ++b)
        out << "<" << uri << ":band" << (b + 1) << ">\n\ta pg:Group ;\n\tlv2:symbol \"band" << (b + 1) << "\" ;\n\trdfs:label "
            << quoted (params::kBandNames[b]) << " .\n\n";

    out << "<" << uri << ">\n"
        << "\ta lv2:Plugin , lv2:CompressorPlugin , doap:Project ;\n"
        << "\tdoap:name \"QF Braidwell\" ;\n"
        << "\tdoap:description \"Five-band parallel compressor\" ;\n"
        << "\tdoap:maintainer [\n\t\ta foaf:Organization ;\n\t\tfoaf:name \"Quillfen Audio\" ;\n\t\tfoaf:homepage <https://quillfen.audio> ;\n\t] ;\n"
        << "\tdoap:release [\n\t\ta doap:Version ;\n\t\tdoap:revision " << quoted (params::text (id.version)) << " ;\n\t] ;\n"
        << "\tlv2:minorVersion " << id.version.minor << " ;\n"
        << "\tlv2:microVersion " << id.version.micro << " ;\n"
        << "\tlv2:optionalFeature lv2:hardRTCapable , urid:map , opts:options , bufs:boundedBlockLength , idpy:queue_draw ;\n"
        // Ardour's mixer strip shows the meters.
        << "\tlv2:extensionData state:interface , idpy:interface ;\n"
        << "\topts:supportedOption bufs:maxBlockLength ;\n"
        << "\tui:ui <" << uiUri (uri) << "> ;\n"
        << "\tpg:mainInput <" << uri << ":input> ;\n"
        << "\tpg:mainOutput <" << uri << ":output> ;\n"
        << "\tlv2:port ";

    const char* sides[] = { "left", "right" };
    for (int i = 0; i < 4; ++i)
    {
        const bool input = i < 2;
        out << (i == 0 ? "" : " , ") << "[\n\t\ta lv2:" << (input ? "InputPort" : "OutputPort") << " , lv2:AudioPort ;\n"
            << "\t\tlv2:index " << i << " ;\n"
            << "\t\tlv2:symbol \"audio_" << (input ? "in_" : "out_") << (i % 2 + 1) << "\" ;\n"
            << "\t\tlv2:name \"Audio " << (input ? "In " : "Out ") << (i % 2 + 1) << "\" ;\n"
            << "\t\tpg:group <" << uri << (input ? ":input" : ":output") << "> ;\n"
            << "\t\tlv2:designation pg:" << sides[i % 2] << " ;\n\t]";
    }
    out << " , [\n\t\ta lv2:InputPort , atom:AtomPort ;\n\t\tatom:bufferType atom:Sequence ;\n\t\tlv2:designation lv2:control ;\n"
        << "\t\tlv2:portProperty lv2:connectionOptional ;\n"
        << "\t\tlv2:index " << lv2ports::control << " ;\n\t\tlv2:symbol \"in\" ;\n\t\tlv2:name \"In\" ;\n\t]"
        << " , [\n\t\ta lv2:OutputPort , atom:AtomPort ;\n\t\tatom:bufferType atom:Sequence ;\n"
        << "\t\tlv2:portProperty lv2:connectionOptional ;\n"
        << "\t\tlv2:index " << lv2ports::notify << " ;\n\t\tlv2:symbol \"notify\" ;\n\t\tlv2:name \"Notify\" ;\n\t]"
        << " , [\n\t\ta lv2:OutputPort , lv2:ControlPort ;\n\t\tlv2:designation lv2:latency ;\n"
        << "\t\tlv2:index " << lv2ports::latency << " ;\n\t\tlv2:symbol \"latency\" ;\n\t\tlv2:name \"Latency\" ;\n"
        << "\t\tlv2:minimum 0 ;\n\t\tlv2:maximum 0 ;\n"
        << "\t\tlv2:portProperty lv2:reportsLatency , lv2:integer , lv2:connectionOptional , pprop:notOnGUI ;\n"
        << "\t\tunits:unit units:frame ;\n\t]"
        << " , [\n\t\ta lv2:InputPort , lv2:ControlPort ;\n\t\tlv2:designation lv2:freeWheeling ;\n"
        << "\t\tlv2:index " << lv2ports::freeWheeling << " ;\n\t\tlv2:symbol \"freeWheeling\" ;\n\t\tlv2:name \"Free Wheeling\" ;\n"
        << "\t\tlv2:default 0.0 ;\n\t\tlv2:minimum 0.0 ;\n\t\tlv2:maximum 1.0 ;\n"
        << "\t\tlv2:portProperty lv2:toggled , lv2:connectionOptional , pprop:notOnGUI ;\n\t]"
        << " , [\n\t\ta lv2:InputPort , lv2:ControlPort ;\n\t\tlv2:designation lv2:enabled ;\n"
        << "\t\tlv2:index " << lv2ports::enabled << " ;\n\t\tlv2:symbol \"enabled\" ;\n\t\tlv2:name \"Enabled\" ;\n"
        << "\t\tlv2:default 1.0 ;\n\t\tlv2:minimum 0.0 ;\n\t\tlv2:maximum 1.0 ;\n"
        << "\t\tlv2:portProperty lv2:toggled , lv2:connectionOptional , pprop:notOnGUI ;\n\t]";

    for (const auto& parameter : parameters)
    {
        out << " , ";
        parameterPort (out, parameter, uri);
    }
    for (int m = 0; m < lv2ports::kNumMeters; ++m)
    {
        out << " , ";
        meterPort (out, m);
    }
    out << " .\n";
    return out.str();
}

std::string uiTurtle (const Identity& id)
{
    std::ostringstream out;
    out << kPrefixes
        << "<" << uiUri (id.uri) << ">\n"
        << "\ta ui:X11UI ;\n"
        << "\tlv2:binary " << escapedPath (id.binary) << " ;\n"
        << "\tlv2:requiredFeature ui:idleInterface , ui:parent , <http://lv2plug.in/ns/ext/instance-access> ;\n"
        << "\tlv2:optionalFeature ui:resize , ui:noUserResize , ui:touch , opts:options , urid:map ;\n"
        << "\tlv2:extensionData ui:idleInterface , ui:resize , opts:interface ;\n"
        << "\topts:supportedOption ui:scaleFactor .\n";
    return out.str();
}

std::string presetsTurtle (const Identity& id)
{
    std::ostringstream out;
    out << kPrefixes;
    const auto& programs = factoryPresets();
    for (size_t i = 0; i < programs.size(); ++i)
    {
        out << "<" << presetUri (id.uri, (int) i) << ">\n"
            << "\ta pset:Preset ;\n\tlv2:appliesTo <" << id.uri << "> ;\n"
            << "\trdfs:label " << quoted (programs[i].name) << " ;\n"
            << "\tlv2:port ";
        const auto settings = programs[i].snapshot();
        for (size_t s = 0; s < settings.entries.size(); ++s)
            out << (s == 0 ? "" : " , ") << "[\n\t\tlv2:symbol " << quoted (settings.entries[s].id.toStdString())
                << " ;\n\t\tpset:value " << number (settings.entries[s].value) << "\n\t]";
        out << " .\n\n";
    }
    return out.str();
}

std::string manifestTurtle (const Identity& id)
{
    std::ostringstream out;
    out << kPrefixes
        << "<" << id.uri << ">\n\ta lv2:Plugin , lv2:CompressorPlugin ;\n\tlv2:binary " << escapedPath (id.binary)
        // The window's description too: hosts read its features (a fixed size) with the plug-in's.
        << " ;\n\trdfs:seeAlso <dsp.ttl> , <ui.ttl> .\n\n"
        << "<" << uiUri (id.uri) << ">\n\ta ui:X11UI ;\n\tlv2:binary " << escapedPath (id.binary) << " ;\n\trdfs:seeAlso <ui.ttl> .\n\n";
    const auto& programs = factoryPresets();
    for (size_t i = 0; i < programs.size(); ++i)
        out << "<" << presetUri (id.uri, (int) i) << ">\n\ta pset:Preset ;\n\tlv2:appliesTo <" << id.uri << "> ;\n\trdfs:label "
            << quoted (programs[i].name) << " ;\n\trdfs:seeAlso <presets.ttl> .\n\n";
    return out.str();
}
} // namespace

std::string uiUri (const std::string& pluginUri) { return pluginUri + ":UI"; }

// The earlier release named its one preset ":preset1"; the list keeps counting from there.
std::string presetUri (const std::string& pluginUri, int index) { return pluginUri + ":preset" + std::to_string (index + 1); }

Bundle write (const Identity& id, const std::vector<params::Parameter>& parameters)
{
    return { manifestTurtle (id), pluginTurtle (id, parameters), uiTurtle (id), presetsTurtle (id) };
}

std::string problem (const Identity& id, const std::vector<params::Parameter>& parameters)
{
    if (const auto layout = lv2ports::layoutProblem (parameters); ! layout.empty())
        return layout;
    const auto& version = id.version;
    const bool release = version.minor % 2 == 0 && version.micro % 2 == 0;
    for (const auto& parameter : parameters)
    {
        const auto since = parameter.since();
        if (params::kFirstRelease < since && version.minor == 0)
            return parameter.id + " came in " + params::text (since)
                   + ", after the first release: a version that adds ports raises the minor version above 0";
        if (release && version < since)
            return parameter.id + " comes in " + params::text (since) + ", so release " + params::text (version)
                   + " cannot hold it (a development version, with an odd number, can)";
    }
    return {};
}
} // namespace lv2turtle
