#include "StandardStreams.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace
{
bool closedAtStart[3] = {};
}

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
}

bool wasClosed (int fd) noexcept { return fd >= 0 && fd <= 2 && closedAtStart[fd]; }
} // namespace standardstreams
