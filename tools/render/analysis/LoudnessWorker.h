#pragma once

#include "LoudnessMeter.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// The loudness and true peak of a render's input and output, measured on a thread of
// their own while the render goes on: two libebur128 meters cost about as much CPU as the
// compressor, so on a second core they no longer add to the render's time. Blocks are
// copied into a fixed ring; the render waits only when the meters fall a ring behind.
class LoudnessWorker
{
public:
    LoudnessWorker (int numChannels, double sampleRate, int maxBlockSize);
    ~LoudnessWorker();
    LoudnessWorker (const LoudnessWorker&) = delete;
    LoudnessWorker& operator= (const LoudnessWorker&) = delete;

    // The block as read, then the same block after the processor (same length).
    void addInput (const juce::AudioBuffer<float>& block);
    void addOutput (const juce::AudioBuffer<float>& block);

    // Waits for every block to be measured.
    Loudness inputResult();
    Loudness outputResult();

private:
    struct Slot
    {
        juce::AudioBuffer<float> input, output;
    };

    void measure();
    void drain();

    LoudnessMeter meterIn, meterOut;
    std::vector<Slot> ring;
    std::mutex lock;
    std::condition_variable changed;
    size_t written = 0; // slots filled by the render, ever
    size_t measured = 0; // slots the meters are done with, ever
    bool stopping = false;
    std::thread thread;
};
