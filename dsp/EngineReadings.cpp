#include "EngineReadings.h"

#include "Decibels.h"

#include <algorithm>

EngineReadings::Meters::Meters() noexcept
{
    for (auto& level : outLevelDb)
        level = decibels::kMeterFloorDb;
    for (int b = 0; b < kBands; ++b)
    {
        for (int ch = 0; ch < kChannels; ++ch)
        {
            channelLevelDb[ch][b] = decibels::kMeterFloorDb;
            channelReductionDb[ch][b] = 0.0f;
        }
    }
    takeTheLargerChannels();
}

void EngineReadings::Meters::takeTheLargerChannels() noexcept
{
    for (int b = 0; b < kBands; ++b)
    {
        bandLevelDb[b] = std::max (channelLevelDb[0][b], channelLevelDb[1][b]);
        bandReductionDb[b] = std::max (channelReductionDb[0][b], channelReductionDb[1][b]);
    }
}

EngineReadings::EngineReadings() noexcept
{
    publishMeters (Meters {});
    for (auto& hz : crossover)
        hz.store (-1.0f, std::memory_order_relaxed);
}
