#include "OutputPaths.h"

#include "Interruption.h"
#include "NativePath.h"
#include "TemporaryName.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

fs::path pathOf (const juce::File& file) { return fs::path (nativepath::of (file)); }

// Where an input or output lands: the file it is, when there is one, and the folder and
// name it has or will have there. Two new files are one when their folders are one (a bind
// mount shows the same folder twice) and the folder takes their names for one.
struct Landing
{
    bool exists = false;
    bool device = false;    // a character or block device, which may take many outputs
    bool character = false; // a character device (/dev/null), which may be read and written at once
    dev_t fileDevice = 0;
    ino_t inode = 0;
    bool inFolder = false; // a named file, in a folder that exists
    dev_t folderDevice = 0;
    ino_t folderInode = 0;
    std::string folder, name; // bytes
};

void setFile (Landing& landing, const struct stat& info)
{
    landing.exists = true;
    landing.character = S_ISCHR (info.st_mode);
    landing.device = landing.character || S_ISBLK (info.st_mode);
    landing.fileDevice = info.st_dev;
    landing.inode = info.st_ino;
}

Landing landingOf (int fd)
{
    Landing landing;
    struct stat info {};
    if (::fstat (fd, &info) == 0)
        setFile (landing, info);
    return landing;
}

Landing landingOf (const juce::File& file)
{
    Landing landing;
    const auto path = pathOf (OutputPaths::followLinks (file));
    struct stat info {};
    if (::stat (path.c_str(), &info) == 0)
        setFile (landing, info);
    landing.folder = path.parent_path().string();
    landing.name = path.filename().string();
    if (::stat (landing.folder.c_str(), &info) == 0 && S_ISDIR (info.st_mode))
    {
        landing.inFolder = true;
        landing.folderDevice = info.st_dev;
        landing.folderInode = info.st_ino;
    }
    return landing;
}

// Whether the folder takes names that differ only in case for one: a file made there under
// a hidden name of both cases is looked for under the name with its case swapped (FAT,
// exFAT, NTFS, SMB shares and ext4's casefold folders say yes; the answer is the folder's
// own, not a guess from its file system's kind). No when nothing can be made there.
bool foldsCase (const std::string& folder)
{
    auto name = temporaryname::besides (folder + "/probe", temporaryname::Kind::temporary);
    int fd = -1, ticket = -1;
    {
        const Interruption::Deferred deferred;
        fd = ::mkstemp (name.data());
        if (fd >= 0)
            ticket = Interruption::track (name.c_str());
    }
    if (fd < 0)
        return false;
    auto swapped = name;
    for (auto i = swapped.rfind ('/') + 1; i < swapped.size(); ++i)
        swapped[i] = (char) (std::islower ((unsigned char) swapped[i]) ? std::toupper ((unsigned char) swapped[i])
                                                                       : std::tolower ((unsigned char) swapped[i]));
    struct stat made {}, found {};
    const bool folds = ::fstat (fd, &made) == 0 && ::stat (swapped.c_str(), &found) == 0 && S_ISREG (found.st_mode)
                       && found.st_size == made.st_size;
    ::close (fd);
    ::unlink (name.c_str());
    Interruption::release (ticket);
    return folds;
}

// The folders' answers, asked once each.
class CaseFolding
{
public:
    bool folds (const Landing& landing)
    {
        const auto key = std::make_pair (landing.folderDevice, landing.folderInode);
        const auto known = answers.find (key);
        if (known != answers.end())
            return known->second;
        return answers[key] = foldsCase (landing.folder);
    }

private:
    std::map<std::pair<dev_t, ino_t>, bool> answers;
};

enum class Match
{
    none,
    same,
    sameButForCase
};

Match match (const Landing& a, const Landing& b, CaseFolding& folding)
{
    if (a.exists && b.exists && a.fileDevice == b.fileDevice && a.inode == b.inode)
        return Match::same;
    if (! a.inFolder || ! b.inFolder)
        return ! a.inFolder && ! b.inFolder && ! a.name.empty() && a.folder == b.folder && a.name == b.name ? Match::same : Match::none;
    if (a.folderDevice != b.folderDevice || a.folderInode != b.folderInode)
        return Match::none;
    if (a.name == b.name)
        return Match::same;
    // A file system that folds case may show one file under two inodes (FUSE's do).
    const auto nameA = nativepath::fromBytes (a.name), nameB = nativepath::fromBytes (b.name);
    return nameA.equalsIgnoreCase (nameB) && folding.folds (a) ? Match::sameButForCase : Match::none;
}

const char* const kCaseNote = " (its folder does not tell upper from lower case)";

juce::String shownInput (const OutputPaths::Input& input)
{
    return input.file == juce::File() ? juce::String ("the standard input") : input.role;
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
    return nativepath::file (path.lexically_normal().string());
}

bool OutputPaths::sameFile (const juce::File& a, const juce::File& b, juce::String* noted)
{
    CaseFolding folding;
    const auto found = match (landingOf (a), landingOf (b), folding);
    if (noted != nullptr)
        *noted = found == Match::sameButForCase ? juce::String (kCaseNote) : juce::String();
    return found != Match::none;
}

std::optional<Failure> OutputPaths::check (const std::vector<Input>& inputs, const std::vector<Output>& outputs)
{
    CaseFolding folding;
    std::vector<Landing> read, written;
    for (const auto& input : inputs)
        read.push_back (input.file == juce::File() ? landingOf (STDIN_FILENO) : landingOf (input.file));
    for (const auto& output : outputs)
        written.push_back (output.file == juce::File() ? landingOf (STDOUT_FILENO) : landingOf (output.file));
    const auto messages = landingOf (STDERR_FILENO);

    for (size_t i = 0; i < outputs.size(); ++i)
    {
        const auto& shown = outputs[i].shown;
        for (size_t k = 0; k < inputs.size(); ++k)
            if (const auto found = match (read[k], written[i], folding); found != Match::none && ! written[i].character)
            {
                const auto which = inputs[k].file == juce::File() ? shownInput (inputs[k]) + ", which holds the audio read"
                                   : outputs[i].file == juce::File() ? inputs[k].role + " (" + inputs[k].file.getFullPathName() + ")"
                                                                     : inputs[k].role;
                return Failure::usage (shown + ": is " + which + "; it would be overwritten" + (found == Match::sameButForCase ? kCaseNote : ""));
            }
        if (written[i].device)
            continue;
        if (match (messages, written[i], folding) != Match::none)
            return Failure::usage (shown + ": is the standard error, which takes the renderer's messages; they would mix into it");
        for (size_t j = 0; j < i; ++j)
            if (const auto found = match (written[j], written[i], folding); found != Match::none)
            {
                if (outputs[j].file == juce::File() || outputs[i].file == juce::File())
                    return Failure::usage (shown + ": is the standard output, which takes the audio; the two outputs would mix into one");
                return Failure::usage (shown + ": named for two different outputs" + (found == Match::sameButForCase ? kCaseNote : ""));
            }
    }
    return std::nullopt;
}

bool OutputPaths::isStandardOutput (const juce::File& file)
{
    struct stat named {}, out {};
    return ::stat (nativepath::of (file).c_str(), &named) == 0 && ::fstat (STDOUT_FILENO, &out) == 0
           && named.st_dev == out.st_dev && named.st_ino == out.st_ino;
}

std::optional<Failure> OutputPaths::checkFolders (const std::vector<Output>& outputs)
{
    for (const auto& output : outputs)
    {
        if (output.file == juce::File())
            continue;
        struct stat info {};
        const auto path = nativepath::of (output.file);
        if (::stat (path.c_str(), &info) == 0)
        {
            // JUCE's isDirectory() takes sockets and block devices for folders too.
            if (S_ISDIR (info.st_mode))
                return Failure::io (output.file, "cannot write: is a folder");
            continue;
        }
        if (errno != ENOENT && errno != ENOTDIR)
            return Failure::io (output.file, "cannot write: " + juce::String (std::strerror (errno)));
        const auto folder = followLinks (output.file).getParentDirectory();
        std::error_code error;
        if (! fs::is_directory (pathOf (folder), error))
            return Failure::io (output.file, "cannot write: " + folder.getFullPathName()
                                                 + (fs::exists (pathOf (folder), error) ? " is not a folder" : " does not exist"));
    }
    return std::nullopt;
}
