#include "TemporaryName.h"

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr std::string_view kPrefix = ".braidwell-", kKept = "kept-";
// mkstemp's six characters, from its alphabet.
constexpr size_t kUniqueCharacters = 6;
// A pid is at most 4194304 on Linux.
constexpr size_t kMaxPidDigits = 7;

std::string hostName()
{
    char host[256] {};
    ::gethostname (host, sizeof (host) - 1);
    return host;
}

bool isUniqueCharacter (char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
} // namespace

namespace temporaryname
{
std::string besides (const std::string& path, Kind kind)
{
    const auto slash = path.rfind ('/');
    const auto folder = slash == std::string::npos ? std::string (".") : path.substr (0, std::max<size_t> (slash, 1));
    return (folder == "/" ? "" : folder) + "/" + std::string (kPrefix) + (kind == Kind::kept ? std::string (kKept) : std::string())
           + std::to_string (::getpid()) + "@" + hostName() + "-" + std::string (kUniqueCharacters, 'X');
}

std::optional<pid_t> ownerOf (std::string_view name)
{
    if (name.substr (0, kPrefix.size()) != kPrefix)
        return std::nullopt;
    name.remove_prefix (kPrefix.size());
    size_t digits = 0;
    while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9')
        ++digits;
    if (digits == 0 || digits > kMaxPidDigits || name[0] == '0')
        return std::nullopt;
    const auto pid = (pid_t) std::stol (std::string (name.substr (0, digits)));
    name.remove_prefix (digits);
    const auto host = "@" + hostName() + "-";
    if (name.size() != host.size() + kUniqueCharacters || name.substr (0, host.size()) != host)
        return std::nullopt;
    for (const char c : name.substr (host.size()))
        if (! isUniqueCharacter (c))
            return std::nullopt;
    return pid;
}

void removeStale (const std::string& folder)
{
    const int fd = ::open (folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    DIR* entries = ::fdopendir (fd);
    if (entries == nullptr)
    {
        ::close (fd);
        return;
    }
    while (const auto* entry = ::readdir (entries))
    {
        const auto owner = ownerOf (entry->d_name);
        struct stat info {};
        if (! owner || ::fstatat (fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || ! S_ISREG (info.st_mode)
            || info.st_uid != ::geteuid())
            continue;
        if (::kill (*owner, 0) != 0 && errno == ESRCH)
            ::unlinkat (fd, entry->d_name, 0);
    }
    ::closedir (entries);
}
} // namespace temporaryname
