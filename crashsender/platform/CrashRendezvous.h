#pragma once

#include <string>
#include <sys/types.h>

// Where the crash server and its clients meet: three files in the user's private runtime
// folder, all named after the server's GUID.
//   ".sock"  the SOCK_SEQPACKET socket the server listens on
//   ".lock"  held (flock) by the one server instance for its whole life
//   ".ready" locked by the server only once the socket listens: the "server running" marker
class CrashRendezvous
{
public:
    static std::string SocketPath();
    static std::string LockPath();
    static std::string ReadyPath();

    // A shared lock on the marker is refused only while a ready server holds it.
    static bool IsServerRunning();

    // The peer of a connected Unix socket when it runs as our own user; -1 otherwise.
    static pid_t PeerPidOfSameUser(int socket);

    // Connects to the server's socket, with the credentials of the sender on each message;
    // -1 when nobody listens there.
    static int Connect();
};
