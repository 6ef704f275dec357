#include "RenderSummary.h"

#include "LoudnessMeter.h"
#include "ParameterTable.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace
{
juce::String dbfs (float linear)
{
    if (linear <= 0.0f)
        return "-inf dBFS";
    return juce::String (juce::Decibels::gainToDecibels (linear, -1000.0f), 1) + " dBFS";
}
juce::String measured (const std::optional<double>& value, const char* unit)
{
    return value ? juce::String (*value, 1) + " " + unit : juce::String ("-- ") + unit;
}

juce::String loudnessLine (const char* label, const Loudness& loudness)
{
    return juce::String (label) + measured (loudness.integratedLufs, "LUFS") + ", range " + measured (loudness.rangeLu, "LU")
           + ", true peak " + measured (loudness.truePeakDbtp, "dBTP") + "\n";
}

// The bands sum to an all-pass: flat in level, not in phase, so a finished master's peaks
// can rise past full scale even with nothing compressed. Any output past 0 dBTP is warned
// of, however far the input's own peak was.
juce::String peakRiseWarning (const Loudness& in, const Loudness& out)
{
    if (! out.truePeakDbtp || *out.truePeakDbtp <= 0.0)
        return {};
    const auto change = in.truePeakDbtp ? *out.truePeakDbtp - *in.truePeakDbtp : 0.0;
    const auto rise = ! in.truePeakDbtp ? juce::String()
                      : change >= 0.05  ? " (" + juce::String (change, 1) + " dB above the input's)"
                                        : " (the input's was " + juce::String (*in.truePeakDbtp, 1) + " dBTP)";
    return "warning   the output's true peak is " + juce::String (*out.truePeakDbtp, 1) + " dBTP" + rise
           + ": the crossovers shift the phase, which raises peaks; lower the output or follow with a limiter\n";
}
// The user asked for integer samples, so it is no failure; but it is no silent one either.
juce::String clippingLine (const RenderStats& stats)
{
    if (stats.clippedSamples == 0)
        return {};
    return "clipped   " + juce::String (stats.clippedSamples) + (stats.clippedSamples == 1 ? " sample" : " samples")
           + " at the " + juce::String (stats.outputBits) + "-bit output's full scale, the largest by "
           + juce::String (juce::Decibels::gainToDecibels (stats.peakOut), 1)
           + " dB; lower the output (--set out=...) or write 32-bit float\n";
}
// ", mid 3.1 / side 0.4 dB" where the channels had detectors of their own.
juce::String channelFigures (const RenderStats& stats, size_t band)
{
    if (stats.channelNames[0].isEmpty())
        return {};
    return ", " + stats.channelNames[0] + " " + juce::String (stats.channelMaxGainReductionDb[0][band], 1) + " / "
         + stats.channelNames[1] + " " + juce::String (stats.channelMaxGainReductionDb[1][band], 1) + " dB";
}
} // namespace

juce::String RenderSummary::format (const RenderStats& stats, const juce::String& output)
{
    const double seconds = stats.seconds();
    juce::String text;
    text << "wrote     " << output << "\n"
         << "length    " << juce::String (seconds, 2) << " s (" << juce::String (stats.numSamples) << " samples, "
         << juce::String (stats.sampleRate, 0) << " Hz, " << (stats.numChannels == 1 ? "mono" : "stereo") << ", "
         << juce::String (stats.numBlocks) << " blocks)\n"
         << "peak in   " << dbfs (stats.peakIn) << "\n"
         << "peak out  " << dbfs (stats.peakOut) << "\n" << clippingLine (stats)
         << (! stats.loudnessMeasured ? juce::String ("loudness  not measured (--no-loudness)\n")
             : stats.sampleRate < LoudnessMeter::kLowestSampleRate
                 ? "loudness  not defined below " + juce::String (LoudnessMeter::kLowestSampleRate, 0) + " Hz\n"
                 : loudnessLine ("loudness in   ", stats.loudnessIn) + loudnessLine ("loudness out  ", stats.loudnessOut)
                       + peakRiseWarning (stats.loudnessIn, stats.loudnessOut))
         << "largest gain reduction per band:\n";
    for (int band = 0; band < params::kNumBands; ++band)
        text << "  " << juce::String (params::kBandNames[band]).paddedRight (' ', 7)
             << juce::String (stats.maxGainReductionDb[(size_t) band], 1).paddedLeft (' ', 6) << " dB  (mean "
             << juce::String (stats.meanGainReductionDb[(size_t) band], 1) << " dB)"
             << channelFigures (stats, (size_t) band) << "\n";
    return text;
}
