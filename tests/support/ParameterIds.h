#pragma once

// The parameter IDs in the order hosts see them, written out as a host's own record of
// them: the tests of our own hosts check the built plug-ins against it.
inline constexpr const char* kParameterIds[] = {
    "bypass", "thr1", "att1", "rel1", "lvl1", "byp1", "solo1", "thr2", "att2", "rel2", "lvl2", "byp2", "solo2",
    "thr3", "att3", "rel3", "lvl3", "byp3", "solo3", "thr4", "att4", "rel4", "lvl4", "byp4", "solo4",
    "thr5", "att5", "rel5", "lvl5", "byp5", "solo5", "xo1", "xo2", "xo3", "xo4", "ratio", "link", "auto", "dry", "out", "lvlall",
};
