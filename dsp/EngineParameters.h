#pragma once

#include "ParameterTable.h"

#include <cstddef>
#include <type_traits>

// How the detectors see the two channels (the "stereo" choice, in its order).
enum class StereoMode
{
    linked,   // the larger channel's band, one gain for both
    unlinked, // each channel its own detector and gain
    midSide,  // mid and side, each its own, between an encode and a decode
};

// What a band's compressor acts on in Mid/Side (the "focus" choice, in its order).
enum class Focus
{
    midAndSide,
    mid,
    side,
};

// One block's parameter values, in each parameter's own units (dB, ms, Hz, ratio), with
// the choices already read: a switch as on or off, a choice of more values as the index of
// its value. A default-constructed set holds the defaults.
struct EngineParameters
{
    EngineParameters() noexcept;

    float thr[params::kNumBands];
    float att[params::kNumBands];
    float rel[params::kNumBands];
    float lvl[params::kNumBands];
    bool byp[params::kNumBands];
    bool solo[params::kNumBands];
    float xo[params::kNumCrossovers];
    float ratio;
    bool autoRelease;
    float dry;
    float out;
    float lvlAll;
    bool bypass;
    StereoMode stereo;
    Focus focus[params::kNumBands];
    bool ratioPerBand;
    float bandRatio[params::kNumBands];

    // Listening aids, not settings (no parameter, never saved). Delta: play what the
    // compressors take away (each band's signal times its gain less one, at its level),
    // not heard while bypassed. The gain the input is played at while bypassed, in dB
    // (level matching); 0 plays it as it came.
    bool delta = false;
    float bypassGainDb = 0.0f;
};

namespace engineparameters
{
// Which field each family of the parameter table fills, one line per family: an array
// for a family of bands or crossovers, one field for a global. The field's type says how
// a value is read (read()). Families the engine does not read (the threshold link, which
// is the processor's) have no line.
template <typename Visit>
constexpr void forEachField (EngineParameters& p, Visit&& visit)
{
    visit (params::kBypass, p.bypass);
    visit (params::kThreshold, p.thr);
    visit (params::kAttack, p.att);
    visit (params::kRelease, p.rel);
    visit (params::kLevel, p.lvl);
    visit (params::kBandBypass, p.byp);
    visit (params::kSolo, p.solo);
    visit (params::kCrossover, p.xo);
    visit (params::kRatio, p.ratio);
    visit (params::kAutoRelease, p.autoRelease);
    visit (params::kDry, p.dry);
    visit (params::kOutput, p.out);
    visit (params::kLevelAll, p.lvlAll);
    visit (params::kStereo, p.stereo);
    visit (params::kFocus, p.focus);
    visit (params::kRatioLink, p.ratioPerBand);
    visit (params::kBandRatio, p.bandRatio);
}

// A field from a member's plain value: a number as it is, a switch on above half, a choice
// of more values as an enum of its indices.
constexpr void read (const params::Family&, float& field, float value) noexcept { field = value; }
constexpr void read (const params::Family&, bool& field, float value) noexcept { field = params::isOn (value); }
template <typename Choice, std::enable_if_t<std::is_enum_v<Choice>, int> = 0>
constexpr void read (const params::Family& family, Choice& field, float value) noexcept
{
    field = static_cast<Choice> (family.choiceOf (value));
}

// A family's field for its member index: an element of a family's array, or a global's
// own field.
template <typename Field, std::size_t count>
constexpr Field& member (Field (&fields)[count], int index) noexcept
{
    return fields[index];
}
template <typename Field>
constexpr Field& member (Field& field, int) noexcept
{
    return field;
}

// How many members a field holds.
template <typename Field, std::size_t count>
constexpr int size (const Field (&)[count]) noexcept
{
    return (int) count;
}
template <typename Field>
constexpr int size (const Field&) noexcept
{
    return 1;
}
} // namespace engineparameters

inline EngineParameters::EngineParameters() noexcept
{
    engineparameters::forEachField (*this, [] (const params::Family& family, auto& field) {
        for (int i = 0; i < engineparameters::size (field); ++i)
            engineparameters::read (family, engineparameters::member (field, i), family.defaultValue (i));
    });
}
