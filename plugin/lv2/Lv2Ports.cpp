#include "Lv2Ports.h"

#include <algorithm>

namespace lv2ports
{
const Meter& meter (int index)
{
    static const std::vector<Meter> meters = [] {
        std::vector<Meter> list;
        for (int b = 0; b < params::kNumBands; ++b)
            list.push_back ({ "gr" + std::to_string (b + 1), std::string (params::kBandNames[b]) + " Gain Reduction",
                              meterRange (b).minimum, meterRange (b).maximum });
        list.push_back ({ "out_level", "Output Level", meterRange (kOutLevelMeter).minimum, meterRange (kOutLevelMeter).maximum });
        return list;
    }();
    return meters[(size_t) index];
}

std::uint32_t portCount (const std::vector<params::Parameter>& parameters)
{
    std::uint32_t count = kFirstLaterParameterPort;
    for (const auto& parameter : parameters)
        count = std::max (count, parameter.lv2Port() + 1);
    return count;
}

std::string layoutProblem (const std::vector<params::Parameter>& parameters)
{
    // What each port is: the fixed ones and the meters, then each parameter's.
    std::vector<std::string> taken (portCount (parameters));
    for (std::uint32_t port = 0; port < firstParameter; ++port)
        taken[port] = "the fixed port " + std::to_string (port);
    for (int m = 0; m < kNumMeters; ++m)
        taken[kFirstMeter + (std::uint32_t) m] = "the meter " + meter (m).symbol;

    for (const auto& parameter : parameters)
    {
        const auto port = parameter.lv2Port();
        const bool firstRelease = parameter.since() == params::kFirstRelease;
        if (firstRelease && (port < firstParameter || port >= kFirstMeter))
            return parameter.id + " is of the first release, whose parameters have ports 9 to 49, but has port " + std::to_string (port);
        if (! firstRelease && port < kFirstLaterParameterPort)
            return parameter.id + " came after the first release, so its port comes after every port of that release ("
                   + std::to_string (kFirstLaterParameterPort) + " on), but it has port " + std::to_string (port);
        if (! taken[port].empty())
            return parameter.id + " has port " + std::to_string (port) + ", which is " + taken[port];
        taken[port] = parameter.id;
    }
    for (std::uint32_t port = 0; port < taken.size(); ++port)
        if (taken[port].empty())
            return "no parameter has port " + std::to_string (port) + ": port indices leave no gap";
    return {};
}
} // namespace lv2ports
