#include "DirectRender.h"
#include "RenderOptions.h"
#include "TestAudio.h"

#include <gtest/gtest.h>

namespace
{
juce::StringArray batchArguments (const juce::File& folder, const juce::StringArray& inputs, const juce::StringArray& extra)
{
    juce::StringArray arguments { "render", "--out-dir", folder.getFullPathName() };
    for (const auto& setting : directrender::kSettings)
        arguments.addArray ({ "--set", juce::String (setting.id) + "=" + juce::String (setting.value) });
    arguments.addArray (extra);
    arguments.addArray (inputs);
    return arguments;
}
} // namespace

TEST (Batch, RendersEveryGoodFileAsAloneAndNamesTheBadOne)
{
    ScratchFolder folder;
    const auto outDir = folder.file ("rendered");
    ASSERT_TRUE (outDir.createDirectory());
    juce::StringArray inputs;
    for (const auto& [name, channels, rate] : { std::tuple { "a.wav", 2, 48000.0 }, std::tuple { "b.wav", 1, 44100.0 },
                                                std::tuple { "c.wav", 2, 96000.0 } })
    {
        const auto signal = testaudio::makeSignal (channels, rate, 0.4);
        testaudio::writeWav (folder.file (name), signal.samples, rate);
        inputs.add (folder.file (name).getFullPathName());
    }
    folder.file ("broken.wav").replaceWithText ("not audio");
    inputs.insert (1, folder.file ("broken.wav").getFullPathName());

    std::string errors, output;
    EXPECT_EQ (directrender::runCommand (batchArguments (outDir, inputs, { "--jobs", "3", "--bits", "16" }), errors, &output), 1);
    EXPECT_TRUE (juce::String (errors).contains ("broken.wav: not an audio file the renderer can read")) << errors;
    EXPECT_TRUE (juce::String (output).contains ("3 of 4 files")) << output;
    EXPECT_FALSE (outDir.getChildFile ("broken.wav").exists());

    // Rendered alone, each file comes out byte for byte the same, dither included.
    for (const auto* name : { "a.wav", "b.wav", "c.wav" })
    {
        const auto alone = folder.file (juce::String ("alone-") + name);
        auto arguments = directrender::renderArguments (folder.file (name), alone, RenderOptions::kDefaultBlockSize);
        arguments.addArray ({ "--bits", "16" });
        ASSERT_EQ (directrender::runCommand (arguments, errors), 0) << errors;
        EXPECT_EQ (testaudio::bytesOf (outDir.getChildFile (name)), testaudio::bytesOf (alone)) << name;
    }
    juce::Array<juce::File> written;
    for (const auto& entry : juce::RangedDirectoryIterator (outDir, false, "*", juce::File::findFilesAndDirectories + juce::File::ignoreHiddenFiles))
        written.add (entry.getFile());
    EXPECT_EQ (written.size(), 3) << "only the rendered files, no temporary ones";
}

TEST (Batch, LeavesExistingFilesUnlessToldToOverwriteAndTakesTheChosenFormat)
{
    ScratchFolder folder;
    const auto signal = testaudio::makeSignal (2, 48000.0, 0.2);
    testaudio::writeWav (folder.file ("take.wav"), signal.samples, 48000.0);
    const auto input = folder.file ("take.wav").getFullPathName();
    const auto outDir = folder.file ("out");
    ASSERT_TRUE (outDir.createDirectory());
    const auto target = outDir.getChildFile ("take.flac");
    target.replaceWithText ("yesterday's master");

    std::string errors;
    EXPECT_EQ (directrender::runCommand (batchArguments (outDir, { input }, { "--format", "flac" }), errors), 1);
    EXPECT_TRUE (juce::String (errors).contains ("take.flac: already exists")) << errors;
    EXPECT_EQ (target.loadFileAsString(), "yesterday's master");

    EXPECT_EQ (directrender::runCommand (batchArguments (outDir, { input }, { "--format", "flac", "--overwrite" }), errors), 0)
        << errors;
    int bits = 0;
    const auto rendered = testaudio::readAudio (target, &bits);
    EXPECT_EQ (bits, 24);
    EXPECT_EQ (rendered.samples.getNumSamples(), signal.samples.getNumSamples());
}
