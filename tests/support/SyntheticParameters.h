#pragma once

#include "ParameterTable.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

// Families the plug-in does not have, in the table's own terms, for the tests of what its
// readers (hosts' descriptions, the renderer, the window) make of shapes the table may
// grow to: parameters of a release after the plug-in's, choices of more than two values.
// Their IDs are no parameter's, and their ports follow each other from the first after
// every port the plug-in has (kFirstPort) in the order below.
namespace synthetic
{
inline constexpr params::Version kLaterRelease { 1, 4, 0 };
inline constexpr std::uint32_t kFirstPort = 68;

inline constexpr params::Family kLaterNumber { "tilt", "Tilt", params::Scope::global, params::Unit::decibels, "dB",
                                               params::detail::same ({ -6.0f, 6.0f, 0.1f, 1.0f }), params::detail::same (1.5f), {},
                                               params::detail::kNoOff, { kFirstPort }, kLaterRelease };
inline constexpr params::Family kLaterBandNumber { "knee", " Knee", params::Scope::band, params::Unit::decibels, "dB",
                                                   params::detail::same ({ 0.0f, 24.0f, 0.1f, 1.0f }), { 6.0f, 6.0f, 3.0f, 3.0f, 0.0f }, {},
                                                   params::detail::kNoOff, { kFirstPort + 1, kFirstPort + 2, kFirstPort + 3, kFirstPort + 4, kFirstPort + 5 }, kLaterRelease };
// A choice of three, whose default is not its first value.
inline constexpr params::Family kThreeWay { "way", "Way", params::Scope::global, params::Unit::none, "", {}, params::detail::same (1.0f),
                                            { "Linked", "Mid/Side", "Unlinked" }, params::detail::kNoOff, { kFirstPort + 6 }, kLaterRelease };
// A band's choice of four, with a default of its own in each band.
inline constexpr params::Family kBandShape { "shape", " Shape", params::Scope::band, params::Unit::none, "", {}, { 0.0f, 1.0f, 2.0f, 3.0f, 0.0f },
                                             { "Soft", "Firm", "Hard", "Wall" }, params::detail::kNoOff,
                                             { kFirstPort + 7, kFirstPort + 8, kFirstPort + 9, kFirstPort + 10, kFirstPort + 11 }, kLaterRelease };
// As many values as a choice can have.
inline constexpr params::Family kEightWay { "octave", "Octave", params::Scope::global, params::Unit::none, "", {}, params::detail::same (7.0f),
                                            { "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight" }, params::detail::kNoOff, { kFirstPort + 12 },
                                            kLaterRelease };

inline constexpr const params::Family* kAll[] = { &kLaterNumber, &kLaterBandNumber, &kThreeWay, &kBandShape, &kEightWay };
inline constexpr const params::Family* kChoices[] = { &kThreeWay, &kBandShape, &kEightWay };

// Every member of the families, in their order.
inline std::vector<params::Parameter> membersOf (const params::Family* const* begin, const params::Family* const* end)
{
    std::vector<params::Parameter> members;
    for (auto* family = begin; family != end; ++family)
        for (int i = 0; i < (*family)->count(); ++i)
            members.push_back (params::member (**family, i));
    return members;
}
inline std::vector<params::Parameter> membersOf (std::initializer_list<const params::Family*> families)
{
    return membersOf (families.begin(), families.end());
}
template <size_t count>
std::vector<params::Parameter> membersOf (const params::Family* const (&families)[count])
{
    return membersOf (families, families + count);
}

// The first release's parameters alone, as its table was.
inline std::vector<params::Parameter> firstReleaseTable()
{
    std::vector<params::Parameter> table;
    for (const auto& parameter : params::all())
        if (parameter.since() == params::kFirstRelease)
            table.push_back (parameter);
    return table;
}

// The plug-in's parameters with the members after them, as a later release's table that
// adds them would be.
inline std::vector<params::Parameter> tableWith (const std::vector<params::Parameter>& members)
{
    auto table = params::all();
    table.insert (table.end(), members.begin(), members.end());
    return table;
}
inline std::vector<params::Parameter> tableWith (std::initializer_list<const params::Family*> families)
{
    return tableWith (membersOf (families));
}
} // namespace synthetic
