#include "AllocationCounter.h"
#include "HostControl.h"
#include "OutputWatch.h"
#include "TestSignal.h"

#include <gtest/gtest.h>

namespace
{
struct SweepCase
{
    double rate;
    int blockSize; // the host automates once per block, so 1 is the fastest rate there is
    int blocksPerSweep;
};

juce::StringArray crossoverIds()
{
    juce::StringArray result;
    for (int c = 0; c < params::kNumCrossovers; ++c)
        result.add (params::id (params::kCrossover, c));
    return result;
}

juce::StringArray allButCrossovers()
{
    juce::StringArray result;
    for (const auto& parameter : params::all())
        if (parameter.family != &params::kCrossover)
            result.add (parameter.id);
    return result;
}

// Starts at the loudest settings and automates from there; every check covers every
// sample of the run.
class ParameterSweep : public ::testing::TestWithParam<SweepCase>
{
protected:
    void SetUp() override
    {
        hostcontrol::loudest (processor);
        processor.prepareToPlay (GetParam().rate, GetParam().blockSize);
    }

    // One automation step, then one block.
    void step (const juce::StringArray& sweptIds, float normalised)
    {
        for (const auto& id : sweptIds)
            hostcontrol::setNormalised (processor, id, normalised);
        signal.fill (block);
        AllocationCounter counter;
        processor.processBlock (block, midi);
        allocations += counter.count();
        watch.add (block);
    }

    // Minimum to maximum and back, one step per block; returns the peak on the way.
    float sweep (const juce::StringArray& sweptIds)
    {
        watch.resetPeak();
        const int n = GetParam().blocksPerSweep;
        for (int i = 0; i <= n; ++i)
            step (sweptIds, (float) i / (float) n);
        for (int i = n; i >= 0; --i)
            step (sweptIds, (float) i / (float) n);
        hostcontrol::loudest (processor);
        return watch.peak();
    }

    // Between the two extremes at random on every block; returns the peak on the way.
    float jump (const juce::StringArray& jumpingIds)
    {
        watch.resetPeak();
        std::mt19937 rng (7);
        for (int i = 0; i < GetParam().blocksPerSweep; ++i)
            step (jumpingIds, (float) (rng() & 1u));
        hostcontrol::loudest (processor);
        return watch.peak();
    }

    // Each alone, then all together, then jumping together: the peaks, with their names.
    std::vector<std::pair<juce::String, float>> automate (const juce::StringArray& automatedIds)
    {
        std::vector<std::pair<juce::String, float>> peaks;
        for (const auto& id : automatedIds)
            peaks.emplace_back ("sweeping " + id, sweep ({ id }));
        peaks.emplace_back ("sweeping together", sweep (automatedIds));
        peaks.emplace_back ("jumping together", jump (automatedIds));
        return peaks;
    }

    MultibandProcessor processor;
    juce::AudioBuffer<float> block { 2, GetParam().blockSize };
    juce::MidiBuffer midi;
    TestSignal signal { GetParam().rate, 70.0f, 0.3f, 0.3f };
    const float bound = signal.peak() * hostcontrol::loudestGainBound();
    OutputWatch watch;
    long allocations = 0;
};

TEST_P (ParameterSweep, EveryParameterButTheCrossoversStaysBoundedFiniteAndAllocationFree)
{
    for (const auto& [what, peak] : automate (allButCrossovers()))
        EXPECT_LE (peak, bound) << what;
    EXPECT_EQ (watch.nonFinite(), 0);
    EXPECT_EQ (allocations, 0);
}

// Crossovers moving on every block re-express their filter states for the new
// coefficients; carrying the raw states overshot the ceiling by about 8 dB when
// crossover 1 or 2 swept and by 20 dB when all jumped at 8 kHz.
TEST_P (ParameterSweep, CrossoversStayBoundedFiniteAndAllocationFree)
{
    // Jumping between their extremes on every sample, the crossovers are no longer an
    // all-pass in sum while they move: up to 1.6 dB above the ceiling, at 8 kHz.
    const float jumpingBound = bound * juce::Decibels::decibelsToGain (3.0f);
    for (const auto& [what, peak] : automate (crossoverIds()))
        EXPECT_LE (peak, what.startsWith ("jumping") ? jumpingBound : bound) << what;
    EXPECT_EQ (watch.nonFinite(), 0);
    EXPECT_EQ (allocations, 0);
}

std::string sweepName (const ::testing::TestParamInfo<SweepCase>& sweepCase)
{
    return std::to_string ((int) sweepCase.param.rate) + "Hz_" + std::to_string (sweepCase.param.blockSize) + "samples";
}

INSTANTIATE_TEST_SUITE_P (FastestAutomation, ParameterSweep,
                          ::testing::Values (SweepCase { 48000.0, 1, 2000 }, SweepCase { 8000.0, 1, 500 },
                                             SweepCase { 384000.0, 1, 4000 }, SweepCase { 44100.0, 64, 300 }),
                          sweepName);
} // namespace
