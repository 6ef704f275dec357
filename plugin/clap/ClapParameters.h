#pragma once

#include "HostParameters.h"

#include <clap/ext/params.h>

#include <optional>
#include <string>
#include <vector>

// The parameters as a CLAP host sees them: ids that never change, the band as the module
// path, flags, and the texts the window and the renderer show, value and unit together.
class ClapParameters
{
public:
    explicit ClapParameters (HostParameters& parameters);

    // The id a host stores for a parameter: a hash of its ID, so sessions keep their
    // automation whatever becomes of the table's order.
    static clap_id idOf (const std::string& parameterId) noexcept;

    uint32_t count() const noexcept { return (uint32_t) ids.size(); }
    clap_id id (int index) const noexcept { return ids[(size_t) index]; }
    // The cookie handed out with each parameter: the fast way back to its index.
    void* cookie (int index) const noexcept;

    bool info (uint32_t index, clap_param_info& out) const;

    // What a table entry's info says of it beyond its id, cookie and name: its flags (a
    // choice is stepped), its band as the module, its range (a choice's indices) and its
    // default.
    static void describe (const params::Parameter& parameter, clap_param_info& out);

    // The table index of a parameter by id (the cookie first, when the host keeps it), or -1.
    int indexOf (clap_id id, const void* cookie = nullptr) const noexcept;

    // "-24.0 dB", "OFF", "Linked": the text for a plain value, clamped to the range. Not NaN.
    std::string text (int index, double plainValue) const;

    // A value typed by a user: a number with or without the unit, a choice by its text or
    // index, "OFF" for a level that has it; clamped to the range. Nothing for other text.
    std::optional<double> value (int index, const char* text) const;
    static std::optional<double> value (const params::Parameter& parameter, const char* text);

    // The text of a plain value of a parameter, clamped to its range. Not NaN.
    static std::string text (const juce::RangedAudioParameter& parameter, double plainValue);

private:
    HostParameters& parameters;
    std::vector<clap_id> ids;
};
