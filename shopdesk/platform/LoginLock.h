#pragma once

#include <string>

#include <wx/string.h>

// One login per account on this machine: a lock file in the user's private runtime folder,
// held with flock on an open of its own, so a second holder in the same process is refused
// too. The file is named from a fixed prefix and the SHA-256 of the account, so a typed
// account never becomes part of a path.
class LoginLock
{
public:
    explicit LoginLock(std::string folder);
    ~LoginLock();
    LoginLock(const LoginLock&) = delete;
    LoginLock& operator=(const LoginLock&) = delete;

    // False when another holder has the account, and when the guard cannot be made (a folder
    // others can enter, a file that cannot be opened): two logins of one account must not
    // both go ahead.
    bool Acquire(const wxString& account);
    void Release();
    bool IsHeld() const { return fd_ >= 0; }

    static std::string FileNameFor(const wxString& account);

private:
    std::string folder_;
    int fd_ = -1;
};
