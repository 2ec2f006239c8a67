#pragma once

#include <wx/any.h>
#include <wx/event.h>

#include "LoginStatus.h"

// One login progress report of the engine, carried to the login window's UI thread. The value
// holds text, an int or, for the captcha, a wxImage (never a bitmap: those are made on the UI
// thread only).
class LoginStatusEvent : public wxEvent
{
public:
    LoginStatusEvent(LoginStatus status, const wxAny& value);

    LoginStatus GetStatus() const { return status_; }
    const wxAny& GetValue() const { return value_; }
    wxString GetText() const;

    wxEvent* Clone() const override { return new LoginStatusEvent(*this); }

private:
    LoginStatus status_;
    wxAny value_;
};

wxDECLARE_EVENT(LOGIN_DIALOG_STATUS_EVENT, LoginStatusEvent);
