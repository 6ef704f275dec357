#pragma once

#include "AudioThread.h"

#include <functional>
#include <vector>

// A situation a host puts its audio thread in (the first blocks after activation, after a
// reset, with automation...): set up once, then block after block.
struct AudioThreadSituation
{
    const char* name;
    std::function<bool()> before;                // empty: nothing to set up; false fails the situation
    std::function<void (int block)> eachBlock;   // empty: nothing changes between blocks
    std::function<int (int block)> length;       // each block's length, at most the longest given below
};

// Runs eight blocks of a test signal through each situation on the audio thread, in place,
// and expects no allocation and no release there and a finite output.
void expectNoAllocations (AudioThread& audio, const std::vector<AudioThreadSituation>& situations, double sampleRate,
                          int longestBlock, const std::function<void (float* left, float* right, int numSamples)>& process);
