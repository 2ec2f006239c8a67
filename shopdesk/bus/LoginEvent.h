/*
 * Carries one login status from its raiser to the handler, with Clone giving wx a copy to queue.
 */
#pragma once

#include <wx/event.h>

#include "LoginStatus.h"

// A login status of the engine, for `AppDelegate`.
class LoginEvent : public wxEvent
{
public:
    LoginEvent(int winid, wxEventType type) : wxEvent(winid, type) {}

    void SetStatus(LoginStatus status) { status_ = status; }
    LoginStatus GetStatus() const { return status_; }

    wxEvent* Clone() const override { return new LoginEvent(*this); }

private:
    // An event raised without SetStatus reads as a failed login.
    LoginStatus status_ = LOGIN_FAILED;
};

wxDECLARE_EVENT(LOGIN_EVENT, LoginEvent);
