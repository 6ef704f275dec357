#pragma once

#include "AudioData.h"
#include "RenderStats.h"

#include <functional>

class MeterLog;
class MultibandProcessor;

// Plays a whole buffer through the processor the way a host does: bus layout for the
// buffer's channels, prepareToPlay at its rate, then fixed blocks with a shorter last one.
class Renderer
{
public:
    using Progress = std::function<void (double fractionDone)>;

    Renderer (MultibandProcessor& processor, int blockSize);

    // Processes audio in place. Parameters already set stay in force from the first
    // sample. meters and progress may be null.
    RenderStats render (AudioData& audio, MeterLog* meters, const Progress& progress);

private:
    void prepare (int numChannels, double sampleRate);

    MultibandProcessor& processor;
    int blockSize;
};
