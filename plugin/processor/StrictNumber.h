#pragma once

#include <juce_core/juce_core.h>

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

// The whole text must be a finite number, read the same in every locale (a host may have
// set one whose decimal mark is a comma); JUCE's own conversion reads "3dB" as 3 and
// "junk" as 0. Surrounding spaces and one leading '+' are allowed.
inline std::optional<double> parseStrictNumber (const juce::String& text)
{
    auto utf8 = text.trim().toStdString();
    if (utf8.size() > 1 && utf8[0] == '+' && utf8[1] != '-' && utf8[1] != '+')
        utf8.erase (0, 1);
    if (utf8.empty())
        return std::nullopt;
    double value = 0.0;
    const auto* end = utf8.data() + utf8.size();
    const auto [stop, error] = std::from_chars (utf8.data(), end, value);
    if (error != std::errc() || stop != end || ! std::isfinite (value))
        return std::nullopt;
    return value;
}
