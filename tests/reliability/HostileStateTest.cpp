#include "HostileStates.h"
#include "MultibandProcessor.h"
#include "PresetLibrary.h"
#include "SavedState.h"
#include "SavedStateHarness.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
juce::MemoryBlock stateWith (const juce::String& id, const juce::String& value)
{
    juce::XmlElement root ("QFMultiband");
    auto* child = root.createNewChildElement ("PARAM");
    child->setAttribute ("id", id);
    child->setAttribute ("value", value);
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (root, block);
    return block;
}

// JUCE reads "nan" in a saved value as a NaN, which passes its range clamps: a damaged
// project must not leave a parameter NaN (and, for "out" or a level, the output NaN).
TEST (HostileState, NotANumberValuesLeaveEveryParameterInRange)
{
    SavedStateHarness harness;
    for (const char* id : { "out", "thr1", "att2", "lvl3", "xo1", "ratio", "dry", "link", "solo2" })
        for (const char* text : { "nan", "NaN", "-nan" })
        {
            const auto state = stateWith (id, text);
            EXPECT_EQ (harness.check (state.getData(), state.getSize()), "") << id << "=" << text;
        }
}

// JUCE 7.0.5's XML parser: a processing instruction followed by text inside an element
// sends XmlDocument::readChildElements round the same characters for ever, so a damaged
// project would hang the host as it loads (found by the saved-state fuzzer).
TEST (HostileState, ProcessingInstructionInsideAnElementDoesNotHang)
{
    const juce::String xml ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><QFMultiband>a<?x?>b</QFMultiband>");
    juce::MemoryBlock state;
    state.append ("VC2!", 4);
    const auto length = juce::ByteOrder::swapIfBigEndian ((juce::uint32) xml.getNumBytesAsUTF8());
    state.append (&length, 4);
    state.append (xml.toRawUTF8(), xml.getNumBytesAsUTF8() + 1);

    SavedStateHarness harness;
    EXPECT_EQ (harness.check (state.getData(), state.getSize()), "");
}
} // namespace

namespace
{
using hostilestates::Shape;

class HostileShapes : public ::testing::TestWithParam<Shape> {};

float outOf (MultibandProcessor& p) { return p.apvts.getRawParameterValue ("out")->load(); }

juce::MemoryBlock block (const std::vector<std::uint8_t>& bytes) { return { bytes.data(), bytes.size() }; }

// The processor every format and the renderer load through: a shape that would exhaust
// the parser's stack or hang it is refused whole, and every setting stays.
TEST_P (HostileShapes, RefusedAndTheSettingsStay)
{
    MultibandProcessor p;
    p.apvts.getParameter ("out")->setValueNotifyingHost (p.apvts.getParameter ("out")->convertTo0to1 (-3.0f));
    const auto bytes = block (hostilestates::wrap (GetParam().xml));
    p.setStateInformation (bytes.getData(), (int) bytes.getSize());
    EXPECT_FLOAT_EQ (outOf (p), -3.0f);
    EXPECT_FALSE (savedstate::read (p.apvts, bytes.getData(), (int) bytes.getSize()));
}

INSTANTIATE_TEST_SUITE_P (Shapes, HostileShapes, ::testing::ValuesIn (hostilestates::refusedShapes()),
                          [] (const auto& shape) { return std::string (shape.param.name); });

class OddButSoundShapes : public ::testing::TestWithParam<Shape> {};

TEST_P (OddButSoundShapes, Load)
{
    MultibandProcessor p;
    const auto bytes = block (hostilestates::wrap (GetParam().xml));
    p.setStateInformation (bytes.getData(), (int) bytes.getSize());
    EXPECT_FLOAT_EQ (outOf (p), 6.0f);
}

INSTANTIATE_TEST_SUITE_P (Shapes, OddButSoundShapes, ::testing::ValuesIn (hostilestates::acceptedShapes()),
                          [] (const auto& shape) { return std::string (shape.param.name); });
} // namespace

namespace rendererhostilestate
{
// The renderer given such a state or preset: an error naming the file (exit code 1), never
// a crash (-1: killed by a signal) or a render.
int render (const juce::File& folder, const juce::StringArray& settings)
{
    juce::StringArray arguments { BRAIDWELL_EXECUTABLE, "render", folder.getChildFile ("in.wav").getFullPathName(),
                                  folder.getChildFile ("out.wav").getFullPathName() };
    arguments.addArray (settings);
    std::vector<const char*> argv;
    for (const auto& argument : arguments)
        argv.push_back (argument.toRawUTF8());
    argv.push_back (nullptr);
    const auto config = folder.getChildFile ("config").getFullPathName();
    const pid_t pid = fork();
    if (pid == 0)
    {
        const int devNull = open ("/dev/null", O_WRONLY);
        dup2 (devNull, STDOUT_FILENO);
        dup2 (devNull, STDERR_FILENO);
        setenv ("XDG_CONFIG_HOME", config.toRawUTF8(), 1);
        execv (BRAIDWELL_EXECUTABLE, const_cast<char* const*> (argv.data()));
        _exit (127);
    }
    int status = 0;
    waitpid (pid, &status, 0);
    return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
}

TEST (RendererHostileState, StatesAndPresetsAreErrors)
{
    const auto folder = createTemporaryFolder ("hostile-state");
    {
        juce::AudioBuffer<float> audio (2, 4800);
        audio.clear();
        std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
            new juce::FileOutputStream (folder.getChildFile ("in.wav")), 48000.0, 2, 16, {}, 0));
        ASSERT_NE (writer, nullptr);
        writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    }
    const auto presets = folder.getChildFile ("config/Quillfen Audio/Braidwell/Presets");
    ASSERT_TRUE (presets.createDirectory());
    for (const auto& shape : hostilestates::refusedShapes())
    {
        const auto bytes = hostilestates::wrap (shape.xml);
        const auto state = folder.getChildFile ("state.bin");
        ASSERT_TRUE (state.replaceWithData (bytes.data(), bytes.size()));
        EXPECT_EQ (render (folder, { "--state", state.getFullPathName() }), 1) << shape.name;
        // A preset file is read only up to its size limit.
        if (bytes.size() <= PresetLibrary::kMaxFileBytes)
        {
            ASSERT_TRUE (presets.getChildFile ("Shared.bwpreset").replaceWithData (bytes.data(), bytes.size()));
            EXPECT_EQ (render (folder, { "--preset", "Shared" }), 1) << shape.name;
        }
    }
    EXPECT_FALSE (folder.getChildFile ("out.wav").exists());
    folder.deleteRecursively();
}
} // namespace rendererhostilestate
