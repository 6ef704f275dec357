#include "AutomationTrack.h"
#include "DirectRender.h"
#include "MultibandProcessor.h"
#include "ParameterSetter.h"
#include "TestAudio.h"

#include <gtest/gtest.h>

namespace
{
struct Row
{
    double seconds;
    const char* id;
    float value; // in the parameter's units; a choice's index
};

// A threshold dive, a band bypassed by its choice text and a level raised, as the CSV has them.
constexpr Row kRows[] = { { 0.1, "thr1", -60.0f }, { 0.25, "byp2", 1.0f }, { 0.3, "lvl3", 6.0f }, { 0.3, "thr1", -12.5f } };
constexpr const char* kCsv = "seconds,id,value\n"
                             "0.1,thr1,-60\n"
                             "\n"
                             "0.25, byp2, Bypass\n"
                             "0.3,lvl3,6\n"
                             "0.3,thr1,-12.5\n";
} // namespace

TEST (Automation, ChangesLandAtTheBlockHoldingTheirTimeAsAHostWouldSendThem)
{
    ScratchFolder folder;
    const auto in = folder.file ("in.wav"), out = folder.file ("out.wav"), csv = folder.file ("moves.csv");
    const auto input = testaudio::makeSignal (2, 44100.0, 0.5);
    testaudio::writeWav (in, input.samples, input.sampleRate);
    csv.replaceWithText (kCsv);

    constexpr int kBlock = 300;
    auto arguments = directrender::renderArguments (in, out, kBlock);
    arguments.addArray ({ "--automate", csv.getFullPathName() });
    std::string errors;
    ASSERT_EQ (directrender::runCommand (arguments, errors), 0) << errors;

    size_t next = 0;
    const auto expected = directrender::render (input, kBlock, [&next] (juce::AudioProcessorValueTreeState& apvts, juce::int64 start, int count) {
        for (; next < std::size (kRows) && kRows[next].seconds * 44100.0 < (double) (start + count); ++next)
        {
            auto* parameter = apvts.getParameter (kRows[next].id);
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (kRows[next].value));
        }
    });
    const auto still = directrender::render (input, kBlock);

    const auto rendered = testaudio::readWav (out);
    ASSERT_EQ (rendered.samples.getNumSamples(), input.samples.getNumSamples());
    // Nothing moves before the block holding the first change; plenty moves after it.
    const int firstChange = (int) (kRows[0].seconds * 44100.0) / kBlock * kBlock;
    int mismatches = 0, earlyChanges = 0, lateChanges = 0;
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < rendered.samples.getNumSamples(); ++i)
        {
            const float sample = rendered.samples.getSample (channel, i);
            mismatches += sample != expected.audio.getSample (channel, i) ? 1 : 0;
            const bool changed = sample != still.audio.getSample (channel, i);
            (i < firstChange ? earlyChanges : lateChanges) += changed ? 1 : 0;
        }
    EXPECT_EQ (mismatches, 0);
    EXPECT_EQ (earlyChanges, 0);
    EXPECT_GT (lateChanges, rendered.samples.getNumSamples());
}

// A spreadsheet's CSV (UTF-8 with a byte-order mark) reads as the same changes.
TEST (Automation, AByteOrderMarkIsNotPartOfTheFirstField)
{
    ScratchFolder folder;
    MultibandProcessor processor;
    const ParameterSetter setter (processor.apvts);
    for (const bool marked : { false, true })
    {
        const auto csv = folder.file (marked ? "marked.csv" : "plain.csv");
        juce::MemoryOutputStream bytes;
        if (marked)
            bytes.write ("\xef\xbb\xbf", 3);
        bytes.writeString ("seconds,id,value\n0.1,thr1,-20\n0.2,ratio,6\n");
        csv.replaceWithData (bytes.getData(), bytes.getDataSize() - 1); // without writeString's NUL
        AutomationTrack track;
        const auto failure = track.load (csv, setter);
        EXPECT_FALSE (failure.has_value()) << (failure ? failure->message : juce::String());
        EXPECT_EQ (track.size(), 2u) << (marked ? "marked" : "plain");
    }
}
