#pragma once

#include <cstdint>

// What hosts keep of each parameter, as the plug-in published it: its ID, the release it
// came in, its LV2 port index, its CLAP id, its VST3 id and its JUCE version hint (AU
// hosts order parameters by it). Written out here, not derived, so that the tests hold
// the built plug-ins and the parameter table to it. It only grows: a new parameter
// appends its line (its port after every port there is, a later release, a higher hint),
// and no line ever changes or goes.
struct PinnedParameter
{
    const char* id;
    const char* since;
    std::uint32_t lv2Port;
    std::uint32_t clapId;
    std::uint32_t vst3Id;
    int versionHint;
};

inline constexpr PinnedParameter kPinnedParameters[] = {
    // id        since  LV2  CLAP        VST3          hint
    { "bypass", "1.0.0",  9, 0x5dcb1cadu,  773352680u, 1 },
    { "thr1",   "1.0.0", 10, 0x17f858b8u,    3559283u, 1 },
    { "att1",   "1.0.0", 11, 0xcfa7d25fu,    3004848u, 1 },
    { "rel1",   "1.0.0", 12, 0x1dfa639fu,    3496632u, 1 },
    { "lvl1",   "1.0.0", 13, 0x30353600u,    3334223u, 1 },
    { "byp1",   "1.0.0", 14, 0xc86399e7u,    3039320u, 1 },
    { "solo1",  "1.0.0", 15, 0xe24fd2a1u,  109618994u, 1 },
    { "thr2",   "1.0.0", 16, 0x1af85d71u,    3559284u, 1 },
    { "att2",   "1.0.0", 17, 0xd0a7d3f2u,    3004849u, 1 },
    { "rel2",   "1.0.0", 18, 0x1efa6532u,    3496633u, 1 },
    { "lvl2",   "1.0.0", 19, 0x33353ab9u,    3334224u, 1 },
    { "byp2",   "1.0.0", 20, 0xc9639b7au,    3039321u, 1 },
    { "solo2",  "1.0.0", 21, 0xdf4fcde8u,  109618995u, 1 },
    { "thr3",   "1.0.0", 22, 0x19f85bdeu,    3559285u, 1 },
    { "att3",   "1.0.0", 23, 0xd1a7d585u,    3004850u, 1 },
    { "rel3",   "1.0.0", 24, 0x1ffa66c5u,    3496634u, 1 },
    { "lvl3",   "1.0.0", 25, 0x32353926u,    3334225u, 1 },
    { "byp3",   "1.0.0", 26, 0xca639d0du,    3039322u, 1 },
    { "solo3",  "1.0.0", 27, 0xe04fcf7bu,  109618996u, 1 },
    { "thr4",   "1.0.0", 28, 0x1cf86097u,    3559286u, 1 },
    { "att4",   "1.0.0", 29, 0xcaa7ca80u,    3004851u, 1 },
    { "rel4",   "1.0.0", 30, 0x18fa5bc0u,    3496635u, 1 },
    { "lvl4",   "1.0.0", 31, 0x35353ddfu,    3334226u, 1 },
    { "byp4",   "1.0.0", 32, 0xc3639208u,    3039323u, 1 },
    { "solo4",  "1.0.0", 33, 0xe54fd75au,  109618997u, 1 },
    { "thr5",   "1.0.0", 34, 0x1bf85f04u,    3559287u, 1 },
    { "att5",   "1.0.0", 35, 0xcba7cc13u,    3004852u, 1 },
    { "rel5",   "1.0.0", 36, 0x19fa5d53u,    3496636u, 1 },
    { "lvl5",   "1.0.0", 37, 0x34353c4cu,    3334227u, 1 },
    { "byp5",   "1.0.0", 38, 0xc463939bu,    3039324u, 1 },
    { "solo5",  "1.0.0", 39, 0xe64fd8edu,  109618998u, 1 },
    { "xo1",    "1.0.0", 40, 0x8b6b752bu,     118810u, 1 },
    { "xo2",    "1.0.0", 41, 0x8c6b76beu,     118811u, 1 },
    { "xo3",    "1.0.0", 42, 0x8d6b7851u,     118812u, 1 },
    { "xo4",    "1.0.0", 43, 0x8e6b79e4u,     118813u, 1 },
    { "ratio",  "1.0.0", 44, 0xc1121e84u,  108285963u, 1 },
    { "link",   "1.0.0", 45, 0x0ddb0669u,    3321850u, 1 },
    { "auto",   "1.0.0", 46, 0x923fa396u,    3005871u, 1 },
    { "dry",    "1.0.0", 47, 0xdc25c75eu,      99755u, 1 },
    { "out",    "1.0.0", 48, 0xab1a365fu,     110414u, 1 },
    { "lvlall", "1.0.0", 49, 0x20d7a068u, 1056754239u, 1 },
    { "stereo",    "1.2.0", 56, 0xcc87a64du, 1255118840u, 1002000 },
    { "focus1",    "1.2.0", 57, 0xd0cb4186u,  878265945u, 1002000 },
    { "focus2",    "1.2.0", 58, 0xcfcb3ff3u,  878265946u, 1002000 },
    { "focus3",    "1.2.0", 59, 0xcecb3e60u,  878265947u, 1002000 },
    { "focus4",    "1.2.0", 60, 0xd5cb4965u,  878265948u, 1002000 },
    { "focus5",    "1.2.0", 61, 0xd4cb47d2u,  878265949u, 1002000 },
    { "ratiolink", "1.2.0", 62, 0x5e3df634u,  345637509u, 1002000 },
    { "ratio1",    "1.2.0", 63, 0xa48656efu, 1209381254u, 1002000 },
    { "ratio2",    "1.2.0", 64, 0xa5865882u, 1209381255u, 1002000 },
    { "ratio3",    "1.2.0", 65, 0xa6865a15u, 1209381256u, 1002000 },
    { "ratio4",    "1.2.0", 66, 0x9f864f10u, 1209381257u, 1002000 },
    { "ratio5",    "1.2.0", 67, 0xa08650a3u, 1209381258u, 1002000 },
};
