#pragma once

#include <map>
#include <string>

// A project's settings, many moved from their defaults, for the tests that carry a state
// or a render between the plug-in's formats and the renderer. Link off: each threshold
// holds its own value.
inline const std::map<std::string, double> kMovedSettings {
    { "link", 0 },  { "thr1", -24 },  { "thr2", -30.5 }, { "thr4", -12 }, { "att3", 4 },  { "rel2", 450 },
    { "lvl1", 3 },  { "lvl3", -6.5 }, { "byp5", 1 },     { "solo2", 0 },  { "xo1", 120 }, { "xo3", 3500 },
    { "ratio", 6 }, { "auto", 1 },    { "dry", -3 },     { "out", 1.5 },  { "lvlall", 2 },
};
