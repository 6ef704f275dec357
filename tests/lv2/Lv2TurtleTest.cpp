// The LV2 description the Turtle writer gives a parameter table, read back by lilv and
// held to the LV2 schemas by lv2_validate: the plug-in's own table, and tables a later
// release may have.
#include "Lv2Ports.h"
#include "Lv2Turtle.h"
#include "SyntheticParameters.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>
#include <lilv/lilv.h>
#include <lv2/core/lv2.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
using params::Family;
using params::Range;
using params::Scope;
using params::Unit;
using params::Version;
namespace detail = params::detail;

lv2turtle::Identity identity (Version version) { return { BRAIDWELL_LV2_URI, "QF Braidwell.so", version }; }

// A bundle's Turtle in a folder of its own.
struct WrittenBundle
{
    WrittenBundle (const std::vector<params::Parameter>& parameters, Version version)
    {
        const auto bundle = lv2turtle::write (identity (version), parameters);
        const std::pair<const char*, const std::string*> files[] = {
            { "manifest.ttl", &bundle.manifest }, { "dsp.ttl", &bundle.plugin }, { "ui.ttl", &bundle.ui }, { "presets.ttl", &bundle.presets },
        };
        for (const auto& [name, text] : files)
            EXPECT_TRUE (folder.getChildFile (name).replaceWithText (*text)) << name;
        plugin = bundle.plugin;
    }
    ~WrittenBundle() { folder.deleteRecursively(); }

    // What lv2_validate says of the bundle's files against the schemas Debian installs.
    std::string validation() const
    {
        const auto path = folder.getFullPathName().toStdString();
        const auto command = "lv2_validate " + path + "/manifest.ttl " + path + "/dsp.ttl " + path + "/ui.ttl " + path + "/presets.ttl 2>&1";
        std::string report;
        if (auto* pipe = popen (command.c_str(), "r"))
        {
            char chunk[4096];
            for (size_t n; (n = fread (chunk, 1, sizeof chunk, pipe)) > 0;)
                report.append (chunk, n);
            pclose (pipe);
        }
        return report;
    }

    juce::File folder = createTemporaryFolder ("turtle");
    std::string plugin; // dsp.ttl
};

// A written bundle as lilv, the library most LV2 hosts read descriptions with, reads it.
class LilvView
{
public:
    explicit LilvView (const WrittenBundle& bundle)
    {
        LilvNode* folder = lilv_new_file_uri (world, nullptr, (bundle.folder.getFullPathName() + "/").toRawUTF8());
        lilv_world_load_bundle (world, folder);
        lilv_node_free (folder);
        LilvNode* uri = lilv_new_uri (world, BRAIDWELL_LV2_URI);
        plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri);
        lilv_node_free (uri);
    }
    ~LilvView() { lilv_world_free (world); }
    LilvView (const LilvView&) = delete;
    LilvView& operator= (const LilvView&) = delete;

    const LilvPlugin* found() const { return plugin; }
    std::uint32_t ports() const { return lilv_plugin_get_num_ports (plugin); }

    const LilvPort* port (const char* symbol) const
    {
        LilvNode* node = lilv_new_string (world, symbol);
        const LilvPort* p = lilv_plugin_get_port_by_symbol (plugin, node);
        lilv_node_free (node);
        return p;
    }
    std::uint32_t index (const char* symbol) const { return lilv_port_get_index (plugin, port (symbol)); }

    bool has (const char* symbol, const char* property) const
    {
        LilvNode* node = lilv_new_uri (world, property);
        const bool result = lilv_port_has_property (plugin, port (symbol), node);
        lilv_node_free (node);
        return result;
    }

    // Its scale points, "label=value" in value order.
    std::vector<std::string> scalePoints (const char* symbol) const
    {
        std::vector<std::pair<float, std::string>> points;
        LilvScalePoints* all = lilv_port_get_scale_points (plugin, port (symbol));
        LILV_FOREACH (scale_points, i, all)
        {
            const LilvScalePoint* point = lilv_scale_points_get (all, i);
            const float value = lilv_node_as_float (lilv_scale_point_get_value (point));
            points.emplace_back (value, std::string (lilv_node_as_string (lilv_scale_point_get_label (point))) + "=" + std::to_string ((int) value));
        }
        lilv_scale_points_free (all);
        std::sort (points.begin(), points.end());
        std::vector<std::string> texts;
        for (const auto& point : points)
            texts.push_back (point.second);
        return texts;
    }

    // Minimum, maximum and default.
    std::vector<float> range (const char* symbol) const
    {
        LilvNode *def = nullptr, *min = nullptr, *max = nullptr;
        lilv_port_get_range (plugin, port (symbol), &def, &min, &max);
        std::vector<float> r { lilv_node_as_float (min), lilv_node_as_float (max), lilv_node_as_float (def) };
        for (auto* n : { def, min, max })
            lilv_node_free (n);
        return r;
    }

private:
    LilvWorld* world = lilv_world_new();
    const LilvPlugin* plugin = nullptr;
};

// Families that break the port layout, each in its own way.
constexpr Range kAnyRange { 0.0f, 1.0f, 0.1f, 1.0f };
constexpr Family laterAt (const char* id, std::uint32_t port, Version since = synthetic::kLaterRelease)
{
    return { id, id, Scope::global, Unit::none, "", detail::same (kAnyRange), detail::same (0.0f), {}, detail::kNoOff, { port }, since };
}
constexpr Family kAmongTheMeters = laterAt ("m", 50);
constexpr Family kAfterAGap = laterAt ("gap", synthetic::kFirstPort + 1);
constexpr Family kAtTilt = laterAt ("twin", synthetic::kFirstPort);
constexpr Family kFirstReleasesAtALaterPort = laterAt ("early", synthetic::kFirstPort, params::kFirstRelease);
constexpr Family kFirstReleasesAtATakenPort = laterAt ("taken", 12, params::kFirstRelease);
constexpr Family kTwoReleasesLater = laterAt ("later", synthetic::kFirstPort, { 1, 6, 0 });
} // namespace

TEST (Lv2Ports, ThePluginsParametersFitTheLayoutWherePinned)
{
    const auto& table = params::all();
    EXPECT_EQ (lv2ports::layoutProblem (table), "");
    EXPECT_EQ (lv2turtle::problem (identity ({ 1, 2, 0 }), table), "");
    EXPECT_EQ (lv2ports::portCount (table), 68u);
    EXPECT_EQ (lv2ports::kNumPorts, 68u);
    for (int i = 0; i < (int) table.size(); ++i)
    {
        EXPECT_EQ (lv2ports::parameterPort (i), table[(size_t) i].lv2Port()) << table[(size_t) i].id;
        EXPECT_EQ (lv2ports::parameterOf (table[(size_t) i].lv2Port()), i) << table[(size_t) i].id;
    }
    for (std::uint32_t port = 0; port < 72; ++port)
    {
        EXPECT_EQ (lv2ports::isMeter (port), port >= 50 && port < 56) << port;
        EXPECT_EQ (lv2ports::isParameter (port), (port >= 9 && port < 50) || (port >= 56 && port < 68)) << port;
    }
}

TEST (Lv2Ports, PortsThatDoNotFitTheLayoutAreNamed)
{
    const struct { std::initializer_list<const Family*> added; const char* problem; } cases[] = {
        { { &kAmongTheMeters }, "m came after the first release, so its port comes after every port of that release (56 on), but it has port 50" },
        { { &kAfterAGap }, "no parameter has port 68: port indices leave no gap" },
        { { &synthetic::kLaterNumber, &kAtTilt }, "twin has port 68, which is tilt" },
        { { &kFirstReleasesAtALaterPort }, "early is of the first release, whose parameters have ports 9 to 49, but has port 68" },
        { { &kFirstReleasesAtATakenPort }, "taken has port 12, which is rel1" },
    };
    for (const auto& c : cases)
    {
        const auto table = synthetic::tableWith (c.added);
        EXPECT_EQ (lv2ports::layoutProblem (table), c.problem);
        EXPECT_EQ (lv2turtle::problem (identity ({ 1, 4, 0 }), table), c.problem) << "the writer refuses it";
    }
}

// LV2's versions: minor 0 is the first release's line (and development); a version that adds
// ports increments the minor; odd numbers are development versions, which may hold the
// ports of the release they lead to.
TEST (Lv2Ports, VersionFollowsLv2sRules)
{
    const auto firstRelease = synthetic::firstReleaseTable();
    const auto ours = params::all();
    const auto later = synthetic::tableWith ({ &synthetic::kLaterNumber });
    const auto twoLater = synthetic::tableWith ({ &kTwoReleasesLater });
    const struct { const std::vector<params::Parameter>* table; Version version; const char* problem; } cases[] = {
        { &firstRelease, { 1, 0, 0 }, "" },
        { &firstRelease, { 1, 0, 1 }, "" },
        { &firstRelease, { 1, 2, 0 }, "" },
        { &ours, { 1, 0, 0 }, "stereo came in 1.2.0, after the first release: a version that adds ports raises the minor version above 0" },
        { &ours, { 1, 0, 1 }, "stereo came in 1.2.0, after the first release: a version that adds ports raises the minor version above 0" },
        { &ours, { 1, 1, 0 }, "" },
        { &ours, { 1, 2, 0 }, "" },
        { &later, { 1, 2, 0 }, "tilt comes in 1.4.0, so release 1.2.0 cannot hold it (a development version, with an odd number, can)" },
        { &later, { 1, 3, 0 }, "" },
        { &later, { 1, 4, 0 }, "" },
        { &later, { 1, 6, 0 }, "" },
        { &twoLater, { 1, 4, 0 }, "later comes in 1.6.0, so release 1.4.0 cannot hold it (a development version, with an odd number, can)" },
        { &twoLater, { 1, 4, 1 }, "" },
        { &twoLater, { 1, 5, 0 }, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (lv2turtle::problem (identity (c.version), *c.table), c.problem) << params::text (c.version);
}

TEST (Lv2Turtle, LaterPortsComeAfterTheMetersAndAreOptional)
{
    const WrittenBundle bundle (synthetic::tableWith (synthetic::membersOf (synthetic::kAll)), { 1, 4, 0 });
    const LilvView lilv (bundle);
    ASSERT_NE (lilv.found(), nullptr) << bundle.plugin;
    EXPECT_EQ (lilv.ports(), 81u);
    const struct { const char* symbol; std::uint32_t index; bool optional; } ports[] = {
        { "bypass", 9, false }, { "thr1", 10, false }, { "lvlall", 49, false }, { "stereo", 56, true }, { "ratio5", 67, true },
        { "tilt", 68, true },   { "knee1", 69, true }, { "knee5", 73, true },   { "way", 74, true },    { "octave", 80, true },
    };
    for (const auto& p : ports)
    {
        EXPECT_EQ (lilv.index (p.symbol), p.index) << p.symbol;
        EXPECT_EQ (lilv.has (p.symbol, LV2_CORE__connectionOptional), p.optional) << p.symbol;
    }
    EXPECT_EQ (lilv.index ("gr1"), 50u);
    EXPECT_EQ (lilv.index ("out_level"), 55u);
    EXPECT_EQ (lilv.range ("knee3"), (std::vector<float> { 0.0f, 24.0f, 3.0f }));
    EXPECT_NE (bundle.plugin.find ("lv2:minorVersion 4 ;"), std::string::npos);
    const auto report = bundle.validation();
    EXPECT_NE (report.find ("Found 0 errors"), std::string::npos) << report;
}

// Written from the first release's table, no control port is optional.
TEST (Lv2Turtle, TheFirstReleasesPortsAreNotOptional)
{
    const auto table = synthetic::firstReleaseTable();
    const WrittenBundle bundle (table, params::kFirstRelease);
    const LilvView lilv (bundle);
    ASSERT_NE (lilv.found(), nullptr) << bundle.plugin;
    EXPECT_EQ (lilv.ports(), 56u);
    for (const auto& parameter : table)
    {
        EXPECT_EQ (lilv.index (parameter.id.c_str()), parameter.lv2Port()) << parameter.id;
        EXPECT_FALSE (lilv.has (parameter.id.c_str(), LV2_CORE__connectionOptional)) << parameter.id;
    }
}

// A switch is a toggled port, as it always was; a choice of more values is an integer port
// whose values a host offers by their texts.
TEST (Lv2Turtle, ChoicesOfMoreThanTwoValuesAreEnumerations)
{
    const WrittenBundle bundle (synthetic::tableWith (synthetic::membersOf (synthetic::kAll)), { 1, 4, 0 });
    const LilvView lilv (bundle);
    ASSERT_NE (lilv.found(), nullptr) << bundle.plugin;
    const struct { const char* symbol; bool toggled; std::vector<float> range; std::vector<std::string> points; } cases[] = {
        { "link", true, { 0, 1, 1 }, { "Free=0", "Linked=1" } },
        { "solo2", true, { 0, 1, 0 }, { "Off=0", "Solo=1" } },
        { "stereo", false, { 0, 2, 0 }, { "Linked=0", "Unlinked=1", "Mid/Side=2" } },
        { "focus3", false, { 0, 2, 0 }, { "Mid+Side=0", "Mid=1", "Side=2" } },
        { "ratiolink", true, { 0, 1, 0 }, { "Shared=0", "Per band=1" } },
        { "way", false, { 0, 2, 1 }, { "Linked=0", "Mid/Side=1", "Unlinked=2" } },
        { "shape4", false, { 0, 3, 3 }, { "Soft=0", "Firm=1", "Hard=2", "Wall=3" } },
        { "octave", false, { 0, 7, 7 }, { "One=0", "Two=1", "Three=2", "Four=3", "Five=4", "Six=5", "Seven=6", "Eight=7" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.symbol);
        EXPECT_EQ (lilv.has (c.symbol, LV2_CORE__toggled), c.toggled);
        EXPECT_EQ (lilv.has (c.symbol, LV2_CORE__integer), ! c.toggled);
        EXPECT_EQ (lilv.has (c.symbol, LV2_CORE__enumeration), ! c.toggled);
        EXPECT_EQ (lilv.range (c.symbol), c.range);
        EXPECT_EQ (lilv.scalePoints (c.symbol), c.points);
    }
    const auto report = bundle.validation();
    EXPECT_NE (report.find ("Found 0 errors"), std::string::npos) << report;
}
