#pragma once

#include "ParameterTable.h"

#include <array>
#include <cstdint>
#include <string>

// The LV2 ports by index. The first nine are those of the earlier, JUCE-wrapped release,
// where they stay: hosts match a session's controls by symbol and fall back to the index.
// One control input per parameter follows, in the parameter table's order with its ID as
// the symbol, then the meters.
namespace lv2ports
{
enum Fixed : std::uint32_t
{
    audioIn1,
    audioIn2,
    audioOut1,
    audioOut2,
    control,      // atom input (accepted, unused: every setting has its port)
    notify,       // atom output
    latency,
    freeWheeling,
    enabled,      // the host's own bypass switch
    firstParameter
};

constexpr std::uint32_t kFirstMeter = firstParameter + (std::uint32_t) params::kNumParameters;

// Control outputs a host can show: each band's gain reduction, then the output peak.
constexpr int kNumMeters = params::kNumBands + 1;
constexpr int kOutLevelMeter = params::kNumBands;

// What a meter spans in dB; its value is held within. Any thread, no allocation.
struct MeterRange
{
    float minimum, maximum;
};
constexpr MeterRange meterRange (int index) noexcept
{
    return index == kOutLevelMeter ? MeterRange { -60.0f, 12.0f } : MeterRange { 0.0f, 60.0f };
}

struct Meter
{
    std::string symbol;
    std::string name;
    float minimum, maximum; // its range
};
// Builds the table on its first call.
const Meter& meter (int index);

// What the meters read after a block, in dB, in the meters' order.
using Readings = std::array<float, kNumMeters>;

constexpr std::uint32_t kNumPorts = kFirstMeter + (std::uint32_t) kNumMeters;

constexpr std::uint32_t parameterPort (int parameterIndex) noexcept { return firstParameter + (std::uint32_t) parameterIndex; }
constexpr bool isParameter (std::uint32_t port) noexcept { return port >= firstParameter && port < kFirstMeter; }
constexpr int parameterOf (std::uint32_t port) noexcept { return (int) (port - firstParameter); }
} // namespace lv2ports
