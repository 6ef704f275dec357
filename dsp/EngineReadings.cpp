#include "EngineReadings.h"

#include "Decibels.h"

EngineReadings::Meters::Meters() noexcept
{
    for (auto& level : outLevelDb)
        level = decibels::kMeterFloorDb;
    for (int b = 0; b < kBands; ++b)
    {
        bandLevelDb[b] = decibels::kMeterFloorDb;
        bandReductionDb[b] = 0.0f;
    }
}

EngineReadings::EngineReadings() noexcept
{
    publishMeters (Meters {});
    for (auto& hz : crossover)
        hz.store (-1.0f, std::memory_order_relaxed);
}
