#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Every fact about the plug-in's parameters, in plain C++ so that the engine, the
// processor, the window and the tools all read the same table. Per-band and per-crossover
// IDs are a prefix and a 1-based number with no separator ("thr1", "xo4").
namespace params
{
constexpr int kNumBands = 5;
constexpr int kNumCrossovers = kNumBands - 1;

inline constexpr const char* kBandNames[kNumBands] = { "Low", "LoMid", "Mid", "HiMid", "High" };

// What a value means, for tools and hosts that show units; independent of the label the
// host's own parameter text carries.
enum class Unit
{
    none,
    decibels,
    milliseconds,
    hertz,
    ratio
};

enum class Scope
{
    global,
    band,
    crossover
};

// A release of the plug-in, by its version number.
struct Version
{
    int major, minor, micro;

    constexpr bool operator== (const Version& other) const noexcept
    {
        return major == other.major && minor == other.minor && micro == other.micro;
    }
    constexpr bool operator< (const Version& other) const noexcept
    {
        return major != other.major ? major < other.major : minor != other.minor ? minor < other.minor : micro < other.micro;
    }
};

// The first release. Hosts keep what it published of its 41 parameters (IDs, LV2 port
// indices, CLAP ids), so those never move; each parameter says which release brought it.
inline constexpr Version kFirstRelease { 1, 0, 0 };

// "1.2.0".
std::string text (Version version);

// JUCE's version hint for a parameter of a release: AU hosts order parameters by it, so
// a later release's parameters carry a higher one. Those of the first release carry 1.
constexpr int versionHint (Version since) noexcept
{
    return since == kFirstRelease ? 1 : since.major * 1000000 + since.minor * 1000 + since.micro;
}

// The most values a choice can have.
constexpr int kMaxChoices = 8;

// A value range with its step and skew, as the host sees it.
struct Range
{
    float min, max, interval, skew;
};

// A parameter, or a family of them: one per band or per crossover.
struct Family
{
    const char* id;    // the ID, or the prefix of a band's or crossover's ID
    const char* name;  // the display name; a band's suffix (" Thr"); a crossover's prefix ("Xover ")
    Scope scope;
    Unit unit;
    const char* label; // the unit label hosts show beside the value; empty for none
    std::array<Range, kNumBands> ranges;   // per band or crossover; a global uses the first; none for a choice
    std::array<float, kNumBands> defaults; // likewise; a choice's is the index of its value
    // The texts of a choice's values, two or more, in index order, then nulls; all null for
    // a number.
    std::array<const char*, kMaxChoices> choices;
    // At or below this a level is off and shown as "OFF"; below the range where there is none.
    float offAtOrBelow;
    // Each member's LV2 control port index, pinned: hosts may keep it. The first release's
    // are 9 to 49; a later release's come after every port there is (56 on).
    std::array<std::uint32_t, kNumBands> lv2Ports;
    Version since; // the release that brought the parameter

    constexpr bool isChoice() const noexcept { return choices[0] != nullptr; }
    constexpr int choiceCount() const noexcept
    {
        int n = 0;
        while (n < kMaxChoices && choices[(size_t) n] != nullptr)
            ++n;
        return n;
    }
    // The value a choice's plain value selects: the nearest, within its values (the first
    // for NaN). Two values: the second above 0.5, as isOn() reads a switch.
    constexpr int choiceOf (float value) const noexcept
    {
        int index = 0;
        while (index + 1 < choiceCount() && value > (float) index + 0.5f)
            ++index;
        return index;
    }
    constexpr bool hasOff() const noexcept { return offAtOrBelow >= range().min; }
    constexpr int count() const noexcept
    {
        return scope == Scope::band ? kNumBands : scope == Scope::crossover ? kNumCrossovers : 1;
    }
    // A choice holds the index of its value.
    constexpr Range range (int index = 0) const noexcept
    {
        return isChoice() ? Range { 0.0f, (float) (choiceCount() - 1), 1.0f, 1.0f } : ranges[(size_t) index];
    }
    constexpr float defaultValue (int index = 0) const noexcept { return defaults[(size_t) index]; }
};

// How a value's unit reads after it ("-2.0 dB", "4 : 1"), also where a host's label is
// empty (the band level, whose own text says "OFF").
constexpr const char* unitText (Unit unit) noexcept
{
    switch (unit)
    {
        case Unit::decibels: return "dB";
        case Unit::milliseconds: return "ms";
        case Unit::hertz: return "Hz";
        case Unit::ratio: return ": 1";
        case Unit::none: break;
    }
    return "";
}

// A choice holds its index as its value; a switch (a choice of two) is on above this.
constexpr bool isOn (float choiceValue) noexcept { return choiceValue > 0.5f; }

namespace detail
{
constexpr std::array<Range, kNumBands> same (Range r) noexcept { return { r, r, r, r, r }; }
constexpr std::array<float, kNumBands> same (float v) noexcept { return { v, v, v, v, v }; }
constexpr float kNoOff = -1.0e30f;
} // namespace detail

// Level parameters at or below this are off.
constexpr float kLevelOffDb = -39.9f;

inline constexpr Family kBypass { "bypass", "Bypass", Scope::global, Unit::none, "", {}, detail::same (0.0f), { "Active", "Bypass" }, detail::kNoOff, { 9 }, kFirstRelease };
inline constexpr Family kThreshold { "thr", " Thr", Scope::band, Unit::decibels, "dB", detail::same ({ -60.0f, 0.0f, 0.1f, 1.0f }), detail::same (0.0f), {}, detail::kNoOff, { 10, 16, 22, 28, 34 }, kFirstRelease };
inline constexpr Family kAttack { "att", " Att", Scope::band, Unit::milliseconds, "ms", detail::same ({ 0.1f, 200.0f, 0.1f, 0.35f }), { 30.0f, 20.0f, 10.0f, 5.0f, 2.0f }, {}, detail::kNoOff, { 11, 17, 23, 29, 35 }, kFirstRelease };
inline constexpr Family kRelease { "rel", " Rel", Scope::band, Unit::milliseconds, "ms", detail::same ({ 10.0f, 2000.0f, 1.0f, 0.35f }), { 300.0f, 200.0f, 150.0f, 100.0f, 80.0f }, {}, detail::kNoOff, { 12, 18, 24, 30, 36 }, kFirstRelease };
// The band level has no label: its own text shows "OFF" at the bottom of its range.
inline constexpr Family kLevel { "lvl", " Level", Scope::band, Unit::decibels, "", detail::same ({ -40.0f, 12.0f, 0.1f, 1.0f }), detail::same (-40.0f), {}, kLevelOffDb, { 13, 19, 25, 31, 37 }, kFirstRelease };
inline constexpr Family kBandBypass { "byp", " Bypass", Scope::band, Unit::none, "", {}, detail::same (0.0f), { "Active", "Bypass" }, detail::kNoOff, { 14, 20, 26, 32, 38 }, kFirstRelease };
inline constexpr Family kSolo { "solo", " Solo", Scope::band, Unit::none, "", {}, detail::same (0.0f), { "Off", "Solo" }, detail::kNoOff, { 15, 21, 27, 33, 39 }, kFirstRelease };
// Neighbouring ranges meet; the crossover network keeps the frequencies apart.
inline constexpr Family kCrossover { "xo", "Xover ", Scope::crossover, Unit::hertz, "Hz",
                              { Range { 40.0f, 300.0f, 1.0f, 0.5f }, Range { 300.0f, 1500.0f, 1.0f, 0.5f },
                                Range { 1500.0f, 6000.0f, 1.0f, 0.5f }, Range { 6000.0f, 16000.0f, 1.0f, 0.5f }, Range {} },
                              { 160.0f, 800.0f, 4000.0f, 11000.0f, 0.0f }, {}, detail::kNoOff, { 40, 41, 42, 43 }, kFirstRelease };
inline constexpr Family kRatio { "ratio", "Ratio", Scope::global, Unit::ratio, "", detail::same ({ 1.5f, 10.0f, 0.1f, 0.5f }), detail::same (4.0f), {}, detail::kNoOff, { 44 }, kFirstRelease };
inline constexpr Family kLink { "link", "Link Thr", Scope::global, Unit::none, "", {}, detail::same (1.0f), { "Free", "Linked" }, detail::kNoOff, { 45 }, kFirstRelease };
inline constexpr Family kAutoRelease { "auto", "Auto Release", Scope::global, Unit::none, "", {}, detail::same (0.0f), { "Off", "On" }, detail::kNoOff, { 46 }, kFirstRelease };
inline constexpr Family kDry { "dry", "Dry", Scope::global, Unit::decibels, "dB", detail::same ({ -40.0f, 6.0f, 0.1f, 1.0f }), detail::same (0.0f), {}, kLevelOffDb, { 47 }, kFirstRelease };
inline constexpr Family kOutput { "out", "Output", Scope::global, Unit::decibels, "dB", detail::same ({ -12.0f, 12.0f, 0.1f, 1.0f }), detail::same (0.0f), {}, detail::kNoOff, { 48 }, kFirstRelease };
inline constexpr Family kLevelAll { "lvlall", "All Bands", Scope::global, Unit::decibels, "dB", detail::same ({ -24.0f, 24.0f, 0.1f, 1.0f }), detail::same (0.0f), {}, detail::kNoOff, { 49 }, kFirstRelease };

// The release that brought the stereo modes and each band's own ratio.
inline constexpr Version kStereoRelease { 1, 2, 0 };

// How the detectors see the two channels: Linked, as the first release (the larger
// channel, one gain for both); Unlinked (each channel its own); Mid/Side (the mid and the
// side, each its own).
inline constexpr Family kStereo { "stereo", "Stereo", Scope::global, Unit::none, "", {}, detail::same (0.0f), { "Linked", "Unlinked", "Mid/Side" }, detail::kNoOff, { 56 }, kStereoRelease };
// Which of mid and side a band's compressor acts on, in Mid/Side alone.
inline constexpr Family kFocus { "focus", " Focus", Scope::band, Unit::none, "", {}, detail::same (0.0f), { "Mid+Side", "Mid", "Side" }, detail::kNoOff, { 57, 58, 59, 60, 61 }, kStereoRelease };
// Whether every band uses "ratio" (Shared, as the first release) or its own.
inline constexpr Family kRatioLink { "ratiolink", "Ratio Link", Scope::global, Unit::none, "", {}, detail::same (0.0f), { "Shared", "Per band" }, detail::kNoOff, { 62 }, kStereoRelease };
inline constexpr Family kBandRatio { "ratio", " Ratio", Scope::band, Unit::ratio, "", kRatio.ranges, kRatio.defaults, {}, detail::kNoOff, { 63, 64, 65, 66, 67 }, kStereoRelease };

// Registration order: the host's parameter list and the saved state follow it. Each
// band's parameters stand together, band after band.
inline constexpr const Family* kLeadingGlobals[] = { &kBypass };
inline constexpr const Family* kBandFamilies[] = { &kThreshold, &kAttack, &kRelease, &kLevel, &kBandBypass, &kSolo };
inline constexpr const Family* kTrailingGlobals[] = { &kRatio, &kLink, &kAutoRelease, &kDry, &kOutput, &kLevelAll };
// Families of later releases, after all of the first release's, each family's members
// together: hosts list them after the parameters they already knew.
inline constexpr const Family* kLaterFamilies[] = { &kStereo, &kFocus, &kRatioLink, &kBandRatio };

constexpr int membersOf (const Family* const* families, int count) noexcept
{
    int n = 0;
    for (int i = 0; i < count; ++i)
        n += families[i]->count();
    return n;
}

constexpr int kNumParameters = (int) std::size (kLeadingGlobals) + (int) std::size (kBandFamilies) * kNumBands
                             + kNumCrossovers + (int) std::size (kTrailingGlobals)
                             + membersOf (kLaterFamilies, (int) std::size (kLaterFamilies));

// Calls visit (family, index) for every parameter in registration order; in constant
// expressions too, for what is derived from the table at compile time.
template <typename Visit>
constexpr void forEachParameter (Visit&& visit)
{
    for (const auto* family : kLeadingGlobals)
        visit (*family, 0);
    for (int b = 0; b < kNumBands; ++b)
        for (const auto* family : kBandFamilies)
            visit (*family, b);
    for (int c = 0; c < kNumCrossovers; ++c)
        visit (kCrossover, c);
    for (const auto* family : kTrailingGlobals)
        visit (*family, 0);
    for (const auto* family : kLaterFamilies)
        for (int i = 0; i < family->count(); ++i)
            visit (*family, i);
}

// The registration index of member index of a family; -1 for a family not in the table.
// (Not for constant expressions: some compilers, GCC with AddressSanitizer among them, do
// not compare the addresses of two families there.)
inline int indexOf (const Family& family, int index = 0) noexcept
{
    int found = -1, at = 0;
    forEachParameter ([&] (const Family& f, int i) {
        if (&f == &family && i == index)
            found = at;
        ++at;
    });
    return found;
}

// One concrete parameter: a global, or one member of a family.
struct Parameter
{
    std::string id;
    std::string name;
    const Family* family;
    int index; // band or crossover, from 0; 0 for a global

    Range range() const noexcept { return family->range (index); }
    float defaultValue() const noexcept { return family->defaultValue (index); }
    std::uint32_t lv2Port() const noexcept { return family->lv2Ports[(size_t) index]; }
    Version since() const noexcept { return family->since; }
};

// The ID of member index (from 0) of a family: "thr" and 2 give "thr3"; a global's own ID.
std::string id (const Family& family, int index = 0);

// Member index (from 0) of a family, with its ID and display name ("Low Thr", "Xover 2").
Parameter member (const Family& family, int index = 0);

// All parameters in registration order.
const std::vector<Parameter>& all();

// Listening aids: what a user switches to hear the sound another way (the whole plug-in
// bypassed, bands soloed). They are not settings: presets and the compare slots neither
// hold nor change them, and they never mark a preset modified. Hosts still automate them.
inline constexpr const Family* kListeningAids[] = { &kBypass, &kSolo };

// Whether the parameter of that ID is a listening aid.
bool isListeningAid (std::string_view id);
} // namespace params
