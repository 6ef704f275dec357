#include "ChangeSplatter.h"

#include "HostControl.h"
#include "Splatter.h"

#include <algorithm>
#include <cmath>

namespace changesplatter
{
Reading listen (double rate, int block, double sineHz, double aboveHz, const Settings& before, const Settings& change,
                long changeAt, float leftGain)
{
    MultibandProcessor processor;
    for (const auto& [id, value] : before)
        hostcontrol::set (processor, id, value);
    processor.prepareToPlay (rate, block);

    Splatter splatter (aboveHz, rate);
    juce::AudioBuffer<float> audio (2, block);
    juce::MidiBuffer midi;
    const long floorFrom = changeAt - (long) (0.1 * rate), end = changeAt + (long) (0.4 * rate);
    const double increment = 2.0 * M_PI * sineHz / rate;
    Reading r;
    for (long start = 0; start < end;)
    {
        if (start == changeAt)
        {
            r.floorDb = splatter.peakDb();
            splatter.restartPeak();
            for (const auto& [id, value] : change)
                hostcontrol::set (processor, id, value);
        }
        const int n = (int) (start < changeAt ? std::min<long> (block, changeAt - start) : block);
        juce::AudioBuffer<float> part (audio.getArrayOfWritePointers(), 2, n);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < 2; ++c)
                part.setSample (c, i, (c == 0 ? leftGain : 1.0f) * (float) std::sin (std::fmod ((double) (start + i) * increment, 2.0 * M_PI)));
        processor.processBlock (part, midi);
        for (int i = 0; i < n; ++i)
        {
            if (start + i == floorFrom)
                splatter.restartPeak();
            splatter.add (part.getSample (0, i));
        }
        start += n;
    }
    r.changeDb = splatter.peakDb();
    return r;
}

Reading worstOverPhases (double rate, int block, double sineHz, double aboveHz, const Settings& before, const Settings& change,
                         float leftGain)
{
    Reading worst;
    for (int k = 0; k < 4; ++k)
    {
        const long at = std::lround (0.3 * rate + k * rate / sineHz / 4.0);
        const auto r = listen (rate, block, sineHz, aboveHz, before, change, at, leftGain);
        worst.floorDb = std::max (worst.floorDb, r.floorDb);
        worst.changeDb = std::max (worst.changeDb, r.changeDb);
    }
    return worst;
}
} // namespace changesplatter
