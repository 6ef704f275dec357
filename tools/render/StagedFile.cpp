#include "StagedFile.h"

StagedFile::StagedFile (const juce::File& target)
    : destination (target), temporary (target, juce::TemporaryFile::useHiddenFile)
{
}

std::optional<Failure> StagedFile::commit()
{
    if (! temporary.getFile().existsAsFile())
        return Failure::io (destination, "cannot write: the temporary file vanished");
    if (! temporary.overwriteTargetFileWithTemporary())
        return Failure::io (destination, "cannot replace the file");
    return std::nullopt;
}
