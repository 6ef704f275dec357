#include "ParameterTable.h"

#include <algorithm>
#include <iterator>

namespace params
{
namespace
{
Parameter make (const Family& family, int index)
{
    std::string name = family.name;
    if (family.scope == Scope::band)
        name = kBandNames[index] + name;
    else if (family.scope == Scope::crossover)
        name += std::to_string (index + 1);
    return { id (family, index), name, &family, index };
}
} // namespace

std::string id (const Family& family, int index)
{
    return family.scope == Scope::global ? std::string (family.id) : family.id + std::to_string (index + 1);
}

const std::vector<Parameter>& all()
{
    static const std::vector<Parameter> list = [] {
        std::vector<Parameter> result;
        for (const auto* family : kLeadingGlobals)
            result.push_back (make (*family, 0));
        for (int b = 0; b < kNumBands; ++b)
            for (const auto* family : kBandFamilies)
                result.push_back (make (*family, b));
        for (int c = 0; c < kNumCrossovers; ++c)
            result.push_back (make (kCrossover, c));
        for (const auto* family : kTrailingGlobals)
            result.push_back (make (*family, 0));
        return result;
    }();
    return list;
}

bool isListeningAid (std::string_view id)
{
    // Their IDs, gathered once: the window's strip asks for every parameter on each refresh.
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> result;
        for (const auto& parameter : all())
            if (std::find (std::begin (kListeningAids), std::end (kListeningAids), parameter.family) != std::end (kListeningAids))
                result.push_back (parameter.id);
        return result;
    }();
    return std::find (ids.begin(), ids.end(), id) != ids.end();
}
} // namespace params
