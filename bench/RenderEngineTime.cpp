// The processor's own CPU time for a file, for comparing with what the whole renderer
// spends on it (scripts/bench-render.sh). The file is decoded into memory first, then only
// the processBlock calls are timed, in the renderer's blocks and with its settings.
// Usage: braidwell_render_engine_time FILE BLOCK [ID=VALUE...]
#include "SoundFileInput.h"
#include "ParameterSetter.h"
#include "Renderer.h"

#include "MultibandProcessor.h"

#include <ctime>
#include <iostream>

namespace
{
double threadCpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec + (double) now.tv_nsec * 1.0e-9;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    if (argc < 3)
    {
        std::cerr << "usage: braidwell_render_engine_time FILE BLOCK [ID=VALUE...]\n";
        return 2;
    }
    std::unique_ptr<AudioInput> reader;
    if (auto failure = SoundFileInput::open (juce::File (juce::String (argv[1])), reader))
    {
        std::cerr << failure->message << "\n";
        return 1;
    }
    const int blockSize = juce::String (argv[2]).getIntValue();
    const int channels = reader->numChannels();
    const int length = (int) reader->length().value_or (0);
    juce::AudioBuffer<float> audio (channels, length);
    int got = 0;
    if (auto failure = reader->read (audio, got); failure || got != length)
    {
        std::cerr << (failure ? failure->message : juce::String ("short read")) << "\n";
        return 1;
    }

    MultibandProcessor processor;
    ParameterSetter setter (processor.apvts);
    for (int i = 3; i < argc; ++i)
    {
        ParameterSetting setting;
        if (auto failure = setter.parse (juce::String (argv[i]), setting))
        {
            std::cerr << failure->message << "\n";
            return 2;
        }
        setter.apply (setting);
    }

    Renderer renderer (processor, blockSize);
    renderer.prepare (channels, reader->sampleRate());
    const double start = threadCpuSeconds();
    for (int first = 0; first < length; first += blockSize)
    {
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), channels, first, std::min (blockSize, length - first));
        renderer.process (block);
    }
    const double seconds = threadCpuSeconds() - start;
    renderer.release();
    std::cout << seconds << "\n";
    return 0;
}
