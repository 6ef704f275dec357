#include "ParameterTable.h"

#include <algorithm>
#include <iterator>

namespace params
{
std::string text (Version version)
{
    return std::to_string (version.major) + "." + std::to_string (version.minor) + "." + std::to_string (version.micro);
}

std::string id (const Family& family, int index)
{
    return family.scope == Scope::global ? std::string (family.id) : family.id + std::to_string (index + 1);
}

Parameter member (const Family& family, int index)
{
    std::string name = family.name;
    if (family.scope == Scope::band)
        name = kBandNames[index] + name;
    else if (family.scope == Scope::crossover)
        name += std::to_string (index + 1);
    return { id (family, index), name, &family, index };
}

const std::vector<Parameter>& all()
{
    static const std::vector<Parameter> list = [] {
        std::vector<Parameter> result;
        forEachParameter ([&result] (const Family& family, int index) { result.push_back (member (family, index)); });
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
