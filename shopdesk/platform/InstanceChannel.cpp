/*
 * Builds the socket and lock paths of an instance by joining its name to the runtime folder, and
 * makes the lock only once that folder has passed its privacy check. The path functions check
 * nothing themselves.
 */
#include "platform/InstanceChannel.h"

#include "AppFolders.h"
#include "platform/InstanceLock.h"

const char* const InstanceChannel::Host = "localhost";

namespace
{
wxString RuntimeFolderPath()
{
    return wxString::FromUTF8(AppFolders::RuntimeFolder());
}

// The socket takes the instance's own name, so the lock beside it needs another.
wxString LockFileName(const wxString& instanceName)
{
    return instanceName + ".lock";
}
}

bool InstanceChannel::FolderReady()
{
    return AppFolders::EnsurePrivate(AppFolders::RuntimeFolder());
}

wxString InstanceChannel::ServiceName(const wxString& instanceName)
{
    return RuntimeFolderPath() + "/" + instanceName;
}

wxString InstanceChannel::LockPath(const wxString& instanceName)
{
    return RuntimeFolderPath() + "/" + LockFileName(instanceName);
}

std::unique_ptr<InstanceLock> InstanceChannel::MakeLock(const wxString& instanceName)
{
    if (!FolderReady())
        return nullptr;
    auto lock = std::make_unique<InstanceLock>(LockPath(instanceName).utf8_string());
    // A lock that another program holds still comes back as an object; null means that nothing
    // could be learned.
    if (!lock->IsMade())
        return nullptr;
    return lock;
}
