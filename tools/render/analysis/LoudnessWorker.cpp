#include "LoudnessWorker.h"

namespace
{
// Enough to ride out the scheduler's hiccups; a few MB at the largest block size.
constexpr size_t kRingBytes = 4 << 20;
constexpr size_t kMinSlots = 4;
} // namespace

LoudnessWorker::LoudnessWorker (int numChannels, double sampleRate, int maxBlockSize)
    : meterIn (numChannels, sampleRate, maxBlockSize), meterOut (numChannels, sampleRate, maxBlockSize)
{
    const auto slotBytes = (size_t) (2 * numChannels * maxBlockSize) * sizeof (float);
    ring.resize (std::max (kMinSlots, kRingBytes / std::max<size_t> (slotBytes, 1)));
    for (auto& slot : ring)
    {
        slot.input.setSize (numChannels, maxBlockSize);
        slot.output.setSize (numChannels, maxBlockSize);
    }
    thread = std::thread ([this] { measure(); });
}

LoudnessWorker::~LoudnessWorker()
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        stopping = true;
    }
    changed.notify_all();
    thread.join();
}

void LoudnessWorker::addInput (const juce::AudioBuffer<float>& block)
{
    std::unique_lock<std::mutex> guard (lock);
    // The slot is free once the meters have moved a whole ring past it.
    changed.wait (guard, [this] { return written - measured < ring.size(); });
    auto& slot = ring[written % ring.size()];
    guard.unlock();
    slot.input.setSize (block.getNumChannels(), block.getNumSamples(), false, false, true);
    for (int channel = 0; channel < block.getNumChannels(); ++channel)
        slot.input.copyFrom (channel, 0, block, channel, 0, block.getNumSamples());
}

void LoudnessWorker::addOutput (const juce::AudioBuffer<float>& block)
{
    auto& slot = ring[written % ring.size()];
    slot.output.setSize (block.getNumChannels(), block.getNumSamples(), false, false, true);
    for (int channel = 0; channel < block.getNumChannels(); ++channel)
        slot.output.copyFrom (channel, 0, block, channel, 0, block.getNumSamples());
    {
        const std::lock_guard<std::mutex> guard (lock);
        ++written;
    }
    changed.notify_all();
}

void LoudnessWorker::measure()
{
    for (;;)
    {
        std::unique_lock<std::mutex> guard (lock);
        changed.wait (guard, [this] { return measured < written || stopping; });
        // Stopped early, the render failed: its results are not wanted.
        if (stopping)
            return;
        auto& slot = ring[measured % ring.size()];
        guard.unlock();
        meterIn.add (slot.input);
        meterOut.add (slot.output);
        guard.lock();
        ++measured;
        guard.unlock();
        changed.notify_all();
    }
}

void LoudnessWorker::drain()
{
    std::unique_lock<std::mutex> guard (lock);
    changed.wait (guard, [this] { return measured == written; });
}

Loudness LoudnessWorker::inputResult()
{
    drain();
    return meterIn.result();
}

Loudness LoudnessWorker::outputResult()
{
    drain();
    return meterOut.result();
}
