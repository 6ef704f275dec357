#pragma once

#include <juce_core/juce_core.h>

// Parameter IDs and the static tables the layout is built from. Per-band and
// per-crossover IDs are a prefix and a 1-based number with no separator ("thr1", "xo4").
namespace ids
{
constexpr int kNumBands = 5;
constexpr int kNumCrossovers = 4;
constexpr int kNumParameters = 41;

inline constexpr const char* kBandNames[kNumBands] = { "Low", "LoMid", "Mid", "HiMid", "High" };

constexpr float defAtt[kNumBands] = { 30.0f, 20.0f, 10.0f, 5.0f, 2.0f };
constexpr float defRel[kNumBands] = { 300.0f, 200.0f, 150.0f, 100.0f, 80.0f };
constexpr float defXo[kNumCrossovers] = { 160.0f, 800.0f, 4000.0f, 11000.0f };
constexpr float loXo[kNumCrossovers] = { 40.0f, 300.0f, 1500.0f, 6000.0f };
constexpr float hiXo[kNumCrossovers] = { 300.0f, 1500.0f, 6000.0f, 16000.0f };

inline constexpr const char* kBypass = "bypass";
inline constexpr const char* kRatio = "ratio";
inline constexpr const char* kLink = "link";
inline constexpr const char* kAuto = "auto";
inline constexpr const char* kDry = "dry";
inline constexpr const char* kOut = "out";
inline constexpr const char* kLevelAll = "lvlall";

inline constexpr const char* kThr = "thr";
inline constexpr const char* kAtt = "att";
inline constexpr const char* kRel = "rel";
inline constexpr const char* kLvl = "lvl";
inline constexpr const char* kByp = "byp";
inline constexpr const char* kSolo = "solo";
inline constexpr const char* kXo = "xo";

// "thr" and 3 give "thr3". number is 1-based.
juce::String numbered (const char* prefix, int number);

// All 41 IDs in registration order.
const juce::StringArray& all();
} // namespace ids
