#pragma once

#include <functional>

#include <wx/any.h>
#include <wx/string.h>

#include "ErrorStatus.h"
#include "LoginStatus.h"
#include "LoginUserInfo.h"

// What the windows ask of the session lifecycle, which the program runs above them: the login
// record, the login's and the pages' reports, the account lock, logout and exit.
class ISession
{
public:
    virtual ~ISession() = default;

    // The login window writes the presence chosen at login into it and reads how the next login
    // window is to behave.
    virtual LoginUserInfo& GetLoginUser() = 0;
    // A function that queues a login status for the session, from any thread.
    virtual std::function<void(LoginStatus)> MakeLoginCallback() = 0;
    // A connection-state or response-code report, from any thread: queued.
    virtual void OnStateError(ErrorStatus status, const wxAny& value) = 0;
    // One login per account on the machine: false when another process holds the account.
    virtual bool AcquireAccountLock(const wxString& account) = 0;
    virtual void ReleaseAccountLock() = 0;
    virtual void ShowLogin() = 0;
    // Ends the login; nothing when no login succeeded.
    virtual void Logout() = 0;
    // Queues the exit, so that it runs after the asking handler returned.
    virtual void PostExit() = 0;
};
