#include "StagedOutputs.h"

#include "Interruption.h"

std::optional<Failure> StagedOutputs::add (const juce::String& shownPath, const juce::File& target, StagedFile*& staged)
{
    files.push_back (shownPath == "-" ? StagedFile::standardOutput() : std::make_unique<StagedFile> (target));
    staged = files.back().get();
    return staged->open();
}

std::optional<Failure> StagedOutputs::write (const juce::File& target, const void* data, size_t size)
{
    StagedFile* staged = nullptr;
    if (auto failure = add (target.getFullPathName(), target, staged))
        return failure;
    return staged->write (data, size);
}

std::optional<Failure> StagedOutputs::write (const juce::File& target, const juce::String& text)
{
    const auto utf8 = text.toStdString();
    return write (target, utf8.data(), utf8.size());
}

std::optional<Failure> StagedOutputs::commit()
{
    const Interruption::Deferred committing;
    for (auto& file : files)
        if (auto failure = file->commit())
            return failure;
    return std::nullopt;
}
