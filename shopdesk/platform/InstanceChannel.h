#pragma once

#include <memory>

#include <wx/string.h>

class InstanceLock;

// Where one seller's running program can be found by a second start on this desktop: the
// instance lock (a lock file held with flock) and the socket of wx's IPC classes, both
// named after the instance inside the user's private runtime folder. The socket is made with
// owner-only access, so only the same user reaches it; nothing is made or looked up when the
// folder is not ours alone.
class InstanceChannel
{
public:
    // wx's IPC wants a host; a socket path as the service name keeps the talk on this machine.
    static const char* const Host;

    // Creates the runtime folder when missing; false when it is not private to this user.
    static bool FolderReady();
    // The socket path that serves as the IPC service name of an instance.
    static wxString ServiceName(const wxString& instanceName);
    static wxString LockPath(const wxString& instanceName);
    // The instance lock, or none when the folder is not ready or the lock cannot be made.
    static std::unique_ptr<InstanceLock> MakeLock(const wxString& instanceName);
};
