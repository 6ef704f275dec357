#pragma once

#include "LaneBuilds.h"
#include "MultibandEngine.h"

#include <vector>

// Fixed renders through MultibandEngine, for comparing builds and processors: the signal
// is made with integer arithmetic and exact float steps, so it has the same bits
// everywhere, and the blocks change size to reach every partial step of the engine's loops.
namespace enginerender
{
struct Case
{
    const char* name;
    double rate;
    int channels;
    std::vector<int> blocks; // block sizes, repeated
    EngineParameters params;
    bool sweepCrossover; // crossover 2 moves every block
    int bypassBlocks = 0; // bypassed for as many blocks, then not for as many, and so on
    int stereoBlocks = 0; // the next stereo mode, and every band's next focus, after as many blocks
};

// Every band compressing at its own threshold and level, ratio 6, dry at -3 dB.
EngineParameters compressing (bool autoRelease);

// The renders of the committed fixture.
std::vector<Case> cases();
// Renders of the stereo modes, compared between builds.
std::vector<Case> stereoCases();

// Noise over a low square wave, loud in the middle and silent in the last quarter.
std::vector<std::vector<float>> signal (int channels, int samples);

struct Result
{
    std::vector<std::vector<float>> audio;
    std::vector<float> meters; // after every block: reduction and level per band and per channel, output levels
};

Result render (const Case& c, int samples);

// Every engine uses `build` while this lives, if it runs here.
class UsingBuild
{
public:
    explicit UsingBuild (lanebuilds::Build build) noexcept : previous (lanebuilds::inUse()), running (lanebuilds::use (build)) {}
    ~UsingBuild() { lanebuilds::use (previous); }
    UsingBuild (const UsingBuild&) = delete;
    UsingBuild& operator= (const UsingBuild&) = delete;

    bool runs() const noexcept { return running; }

private:
    lanebuilds::Build previous;
    bool running;
};
} // namespace enginerender
