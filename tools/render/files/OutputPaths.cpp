#include "OutputPaths.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

fs::path pathOf (const juce::File& file) { return fs::path (file.getFullPathName().toStdString()); }

bool isDevice (const juce::File& file)
{
    std::error_code error;
    const auto status = fs::status (pathOf (file), error);
    return ! error && (fs::is_character_file (status) || fs::is_block_file (status));
}
} // namespace

juce::File OutputPaths::followLinks (const juce::File& file)
{
    fs::path path = pathOf (file);
    std::error_code error;
    for (int hop = 0; hop < 40 && fs::is_symlink (path, error); ++hop)
    {
        const auto link = fs::read_symlink (path, error);
        // /proc's links to pipes and sockets ("pipe:[123]", from /dev/stdout, /dev/fd/N or
        // ">(...)") name no file: the link itself is what opens the pipe.
        if (error || (! link.is_absolute() && link.string().find (":[") != std::string::npos))
            break;
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    return juce::File (juce::String (path.lexically_normal().string()));
}

bool OutputPaths::sameFile (const juce::File& a, const juce::File& b)
{
    std::error_code error;
    // Where the writer puts them: a dangling link names the file it would create.
    const auto pathA = pathOf (followLinks (a)), pathB = pathOf (followLinks (b));
    if (fs::exists (pathA, error) && fs::exists (pathB, error) && fs::equivalent (pathA, pathB, error))
        return true;
    std::error_code errorA, errorB;
    const auto canonicalA = fs::weakly_canonical (pathA, errorA);
    const auto canonicalB = fs::weakly_canonical (pathB, errorB);
    return ! errorA && ! errorB && canonicalA == canonicalB;
}

std::optional<Failure> OutputPaths::check (const std::vector<Input>& inputs, const juce::Array<juce::File>& outputs)
{
    for (int i = 0; i < outputs.size(); ++i)
    {
        for (const auto& input : inputs)
            if (input.file != juce::File() && sameFile (input.file, outputs[i]))
                return Failure::usage (outputs[i].getFullPathName() + ": is " + input.role + "; it would be overwritten");
        if (isDevice (outputs[i]))
            continue;
        for (int j = 0; j < i; ++j)
            if (sameFile (outputs[i], outputs[j]))
                return Failure::usage (outputs[i].getFullPathName() + ": named for two different outputs");
    }
    return std::nullopt;
}

bool OutputPaths::isStandardOutput (const juce::File& file)
{
    struct stat named {}, out {};
    return ::stat (file.getFullPathName().toRawUTF8(), &named) == 0 && ::fstat (STDOUT_FILENO, &out) == 0
           && named.st_dev == out.st_dev && named.st_ino == out.st_ino;
}

std::optional<Failure> OutputPaths::checkStandardOutput (const std::vector<Input>& inputs)
{
    // ">> in.wav" or "1<> in.wav": the audio would be written into what is being read.
    struct stat out {};
    if (::fstat (STDOUT_FILENO, &out) != 0 || ! S_ISREG (out.st_mode))
        return std::nullopt;
    for (const auto& input : inputs)
    {
        struct stat in {};
        if (input.file != juce::File() && ::stat (input.file.getFullPathName().toRawUTF8(), &in) == 0 && in.st_dev == out.st_dev
            && in.st_ino == out.st_ino)
            return Failure::usage ("standard output: is " + input.role + " (" + input.file.getFullPathName() + "); it would be overwritten");
    }
    return std::nullopt;
}

std::optional<Failure> OutputPaths::checkFolders (const juce::Array<juce::File>& outputs)
{
    for (const auto& output : outputs)
    {
        // JUCE's isDirectory() takes sockets and block devices for folders too.
        std::error_code error;
        if (fs::is_directory (pathOf (output), error))
            return Failure::io (output, "cannot write: is a folder");
        const auto folder = output.getParentDirectory();
        if (! fs::is_directory (pathOf (folder), error))
            return Failure::io (output, "cannot write: " + folder.getFullPathName()
                                            + (folder.exists() ? " is not a folder" : " does not exist"));
    }
    return std::nullopt;
}
