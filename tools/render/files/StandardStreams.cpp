#include "StandardStreams.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace
{
bool closedAtStart[3] = {};
int savedError = STDERR_FILENO;
int nowhere = -1;
} // namespace

namespace standardstreams
{
void openClosedOnes() noexcept
{
    for (int fd = 0; fd <= 2; ++fd)
    {
        if (::fcntl (fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        closedAtStart[fd] = true;
        // The lowest free number: this one, as the lower ones are open by now.
        const int opened = ::open ("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd)
        {
            ::dup2 (opened, fd);
            ::close (opened);
        }
    }
    savedError = ::fcntl (STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    nowhere = ::open ("/dev/null", O_WRONLY | O_CLOEXEC);
    if (savedError < 0)
        savedError = STDERR_FILENO;
}

int error() noexcept { return savedError; }

Quiet::Quiet() noexcept
{
    if (nowhere >= 0 && savedError != STDERR_FILENO)
        ::dup2 (nowhere, STDERR_FILENO);
}

Quiet::~Quiet()
{
    if (nowhere >= 0 && savedError != STDERR_FILENO)
        ::dup2 (savedError, STDERR_FILENO);
}

bool wasClosed (int fd) noexcept { return fd >= 0 && fd <= 2 && closedAtStart[fd]; }
} // namespace standardstreams
