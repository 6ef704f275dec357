#pragma once

#include "ParameterTable.h"

#include <initializer_list>
#include <vector>

// Families the plug-in does not have, in the table's own terms, for the tests of what its
// readers (hosts' descriptions, the renderer, the window) make of shapes the table may
// grow to: parameters of a later release. Their IDs are no parameter's.
namespace synthetic
{
inline constexpr params::Version kLaterRelease { 1, 2, 0 };

inline constexpr params::Family kLaterNumber { "tilt", "Tilt", params::Scope::global, params::Unit::decibels, "dB",
                                               params::detail::same ({ -6.0f, 6.0f, 0.1f, 1.0f }), params::detail::same (1.5f), {},
                                               params::detail::kNoOff, { 56 }, kLaterRelease };
inline constexpr params::Family kLaterBandNumber { "knee", " Knee", params::Scope::band, params::Unit::decibels, "dB",
                                                   params::detail::same ({ 0.0f, 24.0f, 0.1f, 1.0f }), { 6.0f, 6.0f, 3.0f, 3.0f, 0.0f }, {},
                                                   params::detail::kNoOff, { 57, 58, 59, 60, 61 }, kLaterRelease };

// Every member of the families, in their order.
inline std::vector<params::Parameter> membersOf (std::initializer_list<const params::Family*> families)
{
    std::vector<params::Parameter> members;
    for (const auto* family : families)
        for (int i = 0; i < family->count(); ++i)
            members.push_back (params::member (*family, i));
    return members;
}

// The plug-in's parameters with the families' members after them, as a later release's
// table that adds them would be.
inline std::vector<params::Parameter> tableWith (std::initializer_list<const params::Family*> families)
{
    auto table = params::all();
    for (auto& added : membersOf (families))
        table.push_back (std::move (added));
    return table;
}
} // namespace synthetic
