/*
 * Sets the close-on-exec flag on descriptors this code did not open itself, by walking the
 * process's own list in /proc/self/fd. Both public methods pass MarkWhere a test, one comparing
 * the file a descriptor links to, the other the address a socket is bound to. The file or socket
 * must be open already when they are called, and a process started earlier is not affected.
 */
#include "CloseOnExec.h"

#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
const char* const OwnDescriptors = "/proc/self/fd";

std::string LinkTarget(int fd)
{
    char target[PATH_MAX];
    const std::string link = std::string(OwnDescriptors) + "/" + std::to_string(fd);
    // readlink adds no terminator, so the string is built from the returned length.
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
    return length < 0 ? std::string() : std::string(target, static_cast<size_t>(length));
}

std::string BoundPath(int fd)
{
    sockaddr_un address{};
    socklen_t length = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 || address.sun_family != AF_UNIX)
        return std::string();
    // A path that fills sun_path has no terminating zero, so the length is bounded by the array.
    return std::string(address.sun_path, ::strnlen(address.sun_path, sizeof address.sun_path));
}
}

template <typename Matches>
bool CloseOnExec::MarkWhere(Matches matches)
{
    DIR* descriptors = ::opendir(OwnDescriptors);
    if (!descriptors)
        return false;
    bool marked = false;
    while (const dirent* entry = ::readdir(descriptors))
    {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        // Skips "." and "..", the three standard streams and the descriptor that reads this very
        // directory.
        if (*end != '\0' || fd <= STDERR_FILENO || fd == ::dirfd(descriptors) || !matches(static_cast<int>(fd)))
            continue;
        // The present flags are read first so that setting one keeps the others.
        const int flags = ::fcntl(static_cast<int>(fd), F_GETFD);
        marked = flags >= 0 && ::fcntl(static_cast<int>(fd), F_SETFD, flags | FD_CLOEXEC) == 0;
    }
    ::closedir(descriptors);
    return marked;
}

bool CloseOnExec::MarkFileOpenAt(const std::string& path)
{
    char resolved[PATH_MAX];
    // The /proc links show resolved paths, so a path through a symbolic link would never match as
    // given. If it cannot be resolved, it is compared as it stands.
    const std::string wanted = ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
    return MarkWhere([&wanted](int fd) { return LinkTarget(fd) == wanted; });
}

bool CloseOnExec::MarkSocketBoundTo(const std::string& path)
{
    // The kernel reports the path as it was spelled at bind, so it must be passed here in that
    // same spelling.
    return MarkWhere([&path](int fd) { return BoundPath(fd) == path; });
}
