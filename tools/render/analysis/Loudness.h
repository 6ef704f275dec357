#pragma once

#include <optional>

// What a loudness meter found in a whole file. Each value is missing where it has no
// meaning: integrated loudness and range for silence or audio too short to gate, peaks
// for digital silence.
struct Loudness
{
    // BS.1770's K-weighting has its shelf at 1.5 kHz: below this rate it is not defined, and
    // a "loudness" would be a number without meaning.
    static constexpr double kLowestSampleRate = 8000.0;

    std::optional<double> integratedLufs;
    std::optional<double> rangeLu;
    std::optional<double> truePeakDbtp;
    std::optional<double> samplePeakDbfs;
};
