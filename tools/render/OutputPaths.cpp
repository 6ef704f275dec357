/*
 * Decides whether paths lead to the same file and whether outputs have a folder to land in. It
 * only inspects the file system and creates nothing, so it can run before the render starts.
 */
#include "OutputPaths.h"

#include <filesystem>

bool OutputPaths::sameFile (const juce::File& a, const juce::File& b)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path pathA (a.getFullPathName().toStdString()), pathB (b.getFullPathName().toStdString());
    // Compares the files' identity rather than their names, which is what finds hard links. It
    // needs both files to exist.
    if (fs::exists (pathA, error) && fs::exists (pathB, error) && fs::equivalent (pathA, pathB, error))
        return true;
    std::error_code errorA, errorB;
    // An output still to be created has no identity yet. This resolves the part of the path that
    // exists, links included, and normalises the rest. If either path cannot be resolved, the two
    // count as different.
    const auto canonicalA = fs::weakly_canonical (pathA, errorA);
    const auto canonicalB = fs::weakly_canonical (pathB, errorB);
    return ! errorA && ! errorB && canonicalA == canonicalB;
}

std::optional<Failure> OutputPaths::check (const juce::File& input, const juce::Array<juce::File>& outputs)
{
    for (int i = 0; i < outputs.size(); ++i)
    {
        if (input != juce::File() && sameFile (input, outputs[i]))
            return Failure::usage (outputs[i].getFullPathName() + ": is the input file; it would be overwritten");
        // Looking only at earlier outputs tests each pair once: with three, 1-0, 2-0 and 2-1.
        for (int j = 0; j < i; ++j)
            if (sameFile (outputs[i], outputs[j]))
                return Failure::usage (outputs[i].getFullPathName() + ": named for two different outputs");
    }
    return std::nullopt;
}

std::optional<Failure> OutputPaths::checkFolders (const juce::Array<juce::File>& outputs)
{
    for (const auto& output : outputs)
    {
        if (output.isDirectory())
            return Failure::io (output, "cannot write: is a folder");
        const auto folder = output.getParentDirectory();
        if (! folder.isDirectory())
            return Failure::io (output, "cannot write: " + folder.getFullPathName()
                                            + (folder.exists() ? " is not a folder" : " does not exist"));
    }
    return std::nullopt;
}
