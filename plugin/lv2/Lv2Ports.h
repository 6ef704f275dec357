#pragma once

#include "ParameterTable.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The LV2 ports by index. The first nine are those of the earlier, JUCE-wrapped release,
// where they stay: hosts match a session's controls by symbol and fall back to the index.
// Then the first release's control inputs, one per parameter with its ID as the symbol,
// then the meters; the control ports of later parameters follow them. Every parameter's
// index is pinned in the parameter table.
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

// Control outputs a host can show: each band's gain reduction, then the output peak.
constexpr int kNumMeters = params::kNumBands + 1;
constexpr int kOutLevelMeter = params::kNumBands;

// The meters' ports, after the first release's parameters, where that release put them.
constexpr std::uint32_t kFirstMeter = 50;
// Where the ports of parameters added after the first release start.
constexpr std::uint32_t kFirstLaterParameterPort = kFirstMeter + (std::uint32_t) kNumMeters;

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

// How many ports a plug-in with these parameters has: through the last of them or of the
// meters. The indices must leave no gap (layoutProblem).
std::uint32_t portCount (const std::vector<params::Parameter>& parameters);

// Why these parameters' pinned ports do not fit the layout (a port taken twice, a gap, a
// first-release parameter outside 9 to 49, a later one before 56), naming the parameter;
// empty when they fit. The Turtle writer refuses to describe a bundle that does not.
std::string layoutProblem (const std::vector<params::Parameter>& parameters);

namespace detail
{
constexpr std::uint32_t lastPort() noexcept
{
    std::uint32_t last = kFirstLaterParameterPort - 1;
    params::forEachParameter ([&last] (const params::Family& family, int index) {
        last = std::max (last, family.lv2Ports[(size_t) index]);
    });
    return last;
}
} // namespace detail

constexpr std::uint32_t kNumPorts = detail::lastPort() + 1;

namespace detail
{
// The parameter table's index of each port's parameter; -1 where the port is not one.
constexpr std::array<int, kNumPorts> parameterOfPort() noexcept
{
    std::array<int, kNumPorts> of {};
    for (auto& entry : of)
        entry = -1;
    int tableIndex = 0;
    params::forEachParameter ([&of, &tableIndex] (const params::Family& family, int index) {
        of[family.lv2Ports[(size_t) index]] = tableIndex++;
    });
    return of;
}

constexpr std::array<std::uint32_t, params::kNumParameters> portOfParameter() noexcept
{
    std::array<std::uint32_t, params::kNumParameters> of {};
    int tableIndex = 0;
    params::forEachParameter ([&of, &tableIndex] (const params::Family& family, int index) {
        of[(size_t) tableIndex++] = family.lv2Ports[(size_t) index];
    });
    return of;
}

inline constexpr auto kParameterOfPort = parameterOfPort();
inline constexpr auto kPortOfParameter = portOfParameter();
} // namespace detail

// The port of the parameter at that index of the parameter table. Any thread.
constexpr std::uint32_t parameterPort (int parameterIndex) noexcept { return detail::kPortOfParameter[(size_t) parameterIndex]; }
// The parameter table's index of the parameter on a port, or -1. Any thread.
constexpr int parameterOf (std::uint32_t port) noexcept { return port < kNumPorts ? detail::kParameterOfPort[port] : -1; }
constexpr bool isParameter (std::uint32_t port) noexcept { return parameterOf (port) >= 0; }
constexpr bool isMeter (std::uint32_t port) noexcept { return port >= kFirstMeter && port < kFirstLaterParameterPort; }
} // namespace lv2ports
