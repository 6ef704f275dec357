#pragma once

#include <optional>

// What a loudness meter found in a whole file. Each value is missing where it has no
// meaning: integrated loudness and range for silence or audio too short to gate, peaks
// for digital silence.
struct Loudness
{

    std::optional<double> integratedLufs;
    std::optional<double> rangeLu;
    std::optional<double> truePeakDbtp;
    std::optional<double> samplePeakDbfs;
};
