#pragma once

#include <string>

// The instance lock of one seller's running program: a file in the user's private runtime
// folder, held with flock while this object lives. It is opened closed on exec: WebKit's
// processes, which the program starts, inherit every descriptor that is not, and would hold
// the lock after the program ended. The holder removes the file when it lets go.
class InstanceLock
{
public:
    // Takes the lock when no other holder has it.
    explicit InstanceLock(const std::string& path);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // False when the file could not be opened: then nothing is known of another holder.
    bool IsMade() const { return made_; }
    bool IsAnotherRunning() const { return made_ && fd_ < 0; }

private:
    std::string path_;
    int fd_ = -1;
    bool made_ = false;
};
