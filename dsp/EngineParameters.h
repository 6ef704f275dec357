#pragma once

// One block's parameter values, in each parameter's own units (dB, ms, Hz, ratio).
// Choice parameters hold their index and count as on above 0.5.
struct EngineParameters
{
    static constexpr int kBands = 5;
    static constexpr int kCrossovers = 4;

    float thr[kBands] = { 0, 0, 0, 0, 0 };
    float att[kBands] = { 30, 20, 10, 5, 2 };
    float rel[kBands] = { 300, 200, 150, 100, 80 };
    float lvl[kBands] = { -40, -40, -40, -40, -40 };
    float byp[kBands] = { 0, 0, 0, 0, 0 };
    float solo[kBands] = { 0, 0, 0, 0, 0 };
    float xo[kCrossovers] = { 160, 800, 4000, 11000 };
    float ratio = 4.0f;
    float link = 1.0f;
    float autoRelease = 0.0f;
    float dry = 0.0f;
    float out = 0.0f;
    float lvlAll = 0.0f;
    float bypass = 0.0f;
};
