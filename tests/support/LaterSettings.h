#pragma once

#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

// Settings of the release after the first, as hosts and users are to see them: a choice
// of three, a band's choice, a switch and a band's number. Written out, not derived from
// the parameter table, so that each host's test holds the built plug-in to them.
struct LaterSetting
{
    const char* id;
    const char* name;
    double minimum, maximum, defaultValue;
    std::vector<std::string> choices; // in index order; none for a number
    double moved;                     // a value a user moves it to, as the plug-in holds it
    double movedNormalised;           // the same, as a VST3 host sends it
    const char* movedText;            // the same, as the plug-in shows it
};

inline const LaterSetting kLaterSettings[] = {
    { "stereo", "Stereo", 0, 2, 0, { "Linked", "Unlinked", "Mid/Side" }, 2, 1.0, "Mid/Side" },
    { "focus4", "HiMid Focus", 0, 2, 0, { "Mid+Side", "Mid", "Side" }, 1, 0.5, "Mid" },
    { "ratiolink", "Ratio Link", 0, 1, 0, { "Shared", "Per band" }, 1, 1.0, "Per band" },
    // A band's ratio is skewed as the shared one: 2.5 lies at the root of 1 / 8.5.
    { "ratio2", "LoMid Ratio", 1.5, 10, 4, {}, 2.5, 0.34299717028501764, "2.5" },
};

// The value a state of the plug-in (its XML, as every format saves it) holds for a
// parameter; NaN when it holds none.
inline double stateValue (const std::string& state, const std::string& id)
{
    const auto at = state.find ("<PARAM id=\"" + id + "\" value=\"");
    if (at == std::string::npos)
        return std::numeric_limits<double>::quiet_NaN();
    return std::strtod (state.c_str() + state.find ("value=\"", at) + 7, nullptr);
}
