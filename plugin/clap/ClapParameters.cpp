#include "ClapParameters.h"

#include "StrictNumber.h"

#include <cmath>
#include <cstring>

ClapParameters::ClapParameters (HostParameters& p) : parameters (p)
{
    for (int i = 0; i < parameters.size(); ++i)
        ids.push_back (idOf (parameters.info (i).id));
}

// FNV-1a: simple, fixed forever, and spread well over the few dozen IDs we have.
clap_id ClapParameters::idOf (const std::string& parameterId) noexcept
{
    std::uint32_t hash = 2166136261u;
    for (const char c : parameterId)
        hash = (hash ^ (std::uint8_t) c) * 16777619u;
    return hash == CLAP_INVALID_ID ? hash - 1 : hash;
}

void* ClapParameters::cookie (int index) const noexcept { return reinterpret_cast<void*> ((std::uintptr_t) index + 1); }

int ClapParameters::indexOf (clap_id id, const void* hostCookie) const noexcept
{
    const auto fromCookie = (std::intptr_t) hostCookie - 1;
    if (hostCookie != nullptr && fromCookie < (std::intptr_t) ids.size() && ids[(size_t) fromCookie] == id)
        return (int) fromCookie;
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == id)
            return (int) i;
    return -1;
}

bool ClapParameters::info (uint32_t index, clap_param_info& out) const
{
    if (index >= count())
        return false;
    out = {};
    describe (parameters.info ((int) index), out);
    out.id = ids[index];
    if ((int) index == parameters.bypassIndex())
        out.flags |= CLAP_PARAM_IS_BYPASS;
    out.cookie = cookie ((int) index);
    std::strncpy (out.name, parameters.parameter ((int) index).getName (CLAP_NAME_SIZE - 1).toRawUTF8(), CLAP_NAME_SIZE - 1);
    return true;
}

void ClapParameters::describe (const params::Parameter& p, clap_param_info& out)
{
    const auto& family = *p.family;
    out.flags = CLAP_PARAM_IS_AUTOMATABLE;
    if (family.isChoice())
        out.flags |= CLAP_PARAM_IS_STEPPED;
    const char* module = family.scope == params::Scope::band ? params::kBandNames[p.index]
                       : family.scope == params::Scope::crossover ? "Crossovers"
                                                                  : "";
    std::strncpy (out.module, module, CLAP_PATH_SIZE - 1);
    out.min_value = p.range().min;
    out.max_value = p.range().max;
    out.default_value = p.defaultValue();
}

std::string ClapParameters::text (int index, double plainValue) const { return text (parameters.parameter (index), plainValue); }

std::string ClapParameters::text (const juce::RangedAudioParameter& p, double plainValue)
{
    const auto& range = p.getNormalisableRange();
    const auto plain = juce::jlimit (range.start, range.end, (float) plainValue);
    const auto label = p.getLabel();
    return (p.getText (p.convertTo0to1 (plain), 64) + (label.isEmpty() ? "" : " " + label)).toStdString();
}

std::optional<double> ClapParameters::value (int index, const char* typed) const { return value (parameters.info (index), typed); }

std::optional<double> ClapParameters::value (const params::Parameter& parameter, const char* typed)
{
    if (typed == nullptr)
        return std::nullopt;
    const auto& family = *parameter.family;
    const auto range = parameter.range();
    auto text = juce::String::fromUTF8 (typed).trim();

    if (family.isChoice())
    {
        for (int c = 0; c < family.choiceCount(); ++c)
            if (text.equalsIgnoreCase (family.choices[(size_t) c]))
                return (double) c;
        // Or its index.
        const auto number = parseStrictNumber (text);
        if (number && *number >= range.min && *number <= range.max && std::floor (*number) == *number)
            return *number;
        return std::nullopt;
    }

    if (family.hasOff() && text.equalsIgnoreCase ("off"))
        return range.min;
    const juce::String label (family.label);
    if (label.isNotEmpty() && text.endsWithIgnoreCase (label))
        text = text.dropLastCharacters (label.length());
    const auto number = parseStrictNumber (text);
    if (! number)
        return std::nullopt;
    return juce::jlimit ((double) range.min, (double) range.max, *number);
}
