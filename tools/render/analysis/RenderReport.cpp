#include "RenderReport.h"

namespace
{
juce::var number (const std::optional<double>& value) { return value ? juce::var (*value) : juce::var(); }

juce::var loudness (const Loudness& measured)
{
    auto* object = new juce::DynamicObject();
    object->setProperty ("integrated_lufs", number (measured.integratedLufs));
    object->setProperty ("loudness_range_lu", number (measured.rangeLu));
    object->setProperty ("true_peak_dbtp", number (measured.truePeakDbtp));
    object->setProperty ("sample_peak_dbfs", number (measured.samplePeakDbfs));
    return object;
}
} // namespace

juce::String RenderReport::toJson (const RenderStats& stats)
{
    juce::Array<juce::var> bands;
    for (size_t band = 0; band < stats.maxGainReductionDb.size(); ++band)
    {
        auto* object = new juce::DynamicObject();
        object->setProperty ("name", params::kBandNames[band]);
        object->setProperty ("max_gain_reduction_db", (double) stats.maxGainReductionDb[band]);
        object->setProperty ("mean_gain_reduction_db", (double) stats.meanGainReductionDb[band]);
        if (stats.channelNames[0].isNotEmpty())
        {
            juce::Array<juce::var> channels;
            for (size_t channel = 0; channel < 2; ++channel)
            {
                auto* figures = new juce::DynamicObject();
                figures->setProperty ("name", stats.channelNames[channel]);
                figures->setProperty ("max_gain_reduction_db", (double) stats.channelMaxGainReductionDb[channel][band]);
                figures->setProperty ("mean_gain_reduction_db", (double) stats.channelMeanGainReductionDb[channel][band]);
                channels.add (figures);
            }
            object->setProperty ("channels", channels);
        }
        bands.add (object);
    }

    auto* root = new juce::DynamicObject();
    root->setProperty ("input", loudness (stats.loudnessIn));
    root->setProperty ("output", loudness (stats.loudnessOut));
    root->setProperty ("bands", bands);
    auto* clipping = new juce::DynamicObject();
    clipping->setProperty ("samples", (juce::int64) stats.clippedSamples);
    clipping->setProperty ("largest_over_full_scale_db",
                           stats.clippedSamples > 0 ? juce::var ((double) juce::Decibels::gainToDecibels (stats.peakOut)) : juce::var());
    root->setProperty ("clipped", clipping);
    root->setProperty ("seconds", stats.seconds());
    root->setProperty ("sample_rate", stats.sampleRate);
    root->setProperty ("channels", stats.numChannels);
    return juce::JSON::toString (juce::var (root)) + "\n";
}
