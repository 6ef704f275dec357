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

// All or none: every file is set aside before any new one goes in, so a target that
// cannot be replaced (a mount point, a folder the user may not change) fails the run with
// every earlier file as it was; a rename that fails after that puts them all back.
std::optional<Failure> StagedOutputs::commit (const std::function<void()>& placed)
{
    const Interruption::Deferred committing;
    for (auto& file : files)
        if (auto failure = file->finish())
            return failure;
    const auto putBack = [this] (std::optional<Failure> failure) {
        for (auto& file : files)
            file->restore();
        return failure;
    };
    for (auto& file : files)
        if (auto failure = file->setAside())
            return putBack (failure);
    for (auto& file : files)
        if (auto failure = file->place())
            return putBack (failure);
    // A stop that came while the data went to the disk wins: every file goes back as it
    // was, and the stop then ends the run (when this returns) as it would have before.
    if (Interruption::requested())
        return putBack (std::nullopt);
    for (auto& file : files)
        file->forget();
    if (placed != nullptr)
        placed();
    return std::nullopt;
}
