/*
 * Derives the rendezvous paths from one fixed name, tells whether a server is ready, and opens
 * connections to it. IsServerRunning probes a file lock and leaves the socket alone, while Connect
 * goes to the socket without consulting the marker, so Connect can still answer -1 after a
 * positive probe. Both give up when the runtime folder fails EnsurePrivate.
 */
#include "CrashRendezvous.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "AppFolders.h"

namespace
{
const char* const ServerGuid = "e21a46b2-7ba7-4857-af80-756ad33c597a";

std::string RendezvousFile(const char* extension)
{
    return AppFolders::RuntimeFolder() + "/" + ServerGuid + extension;
}
}

std::string CrashRendezvous::SocketPath()
{
    return RendezvousFile(".sock");
}

std::string CrashRendezvous::LockPath()
{
    return RendezvousFile(".lock");
}

std::string CrashRendezvous::ReadyPath()
{
    return RendezvousFile(".ready");
}

bool CrashRendezvous::IsServerRunning()
{
    if (!AppFolders::EnsurePrivate(AppFolders::RuntimeFolder()))
        return false;
    const int marker = ::open(ReadyPath().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (marker < 0)
        return false;
    // Only EWOULDBLOCK counts as a running server; another flock failure reads as not running. A
    // shared lock that was granted goes again with the close.
    const bool running = ::flock(marker, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(marker);
    return running;
}

pid_t CrashRendezvous::PeerPidOfSameUser(int socket)
{
    struct ucred peer;
    socklen_t length = sizeof(peer);
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != ::getuid())
        return -1;
    return peer.pid;
}

int CrashRendezvous::Connect()
{
    if (!AppFolders::EnsurePrivate(AppFolders::RuntimeFolder()))
        return -1;
    const std::string path = SocketPath();
    struct sockaddr_un address;
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    // sun_path must also hold the terminating zero, which the memset supplies, so a path that
    // fills the array exactly is refused.
    if (path.size() >= sizeof(address.sun_path))
        return -1;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    const int connection = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (connection < 0)
        return -1;
    // Every message then carries its sender's credentials, also those sent before the server
    // has accepted the connection: the server serves a request only for the process that sent it.
    const int on = 1;
    ::setsockopt(connection, SOL_SOCKET, SO_PASSCRED, &on, sizeof(on));
    if (::connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
    {
        ::close(connection);
        return -1;
    }
    return connection;
}
