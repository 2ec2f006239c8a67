/*
 * Defines the event that carries login progress to the window.
 */
#include "login/LoginStatusEvent.h"

wxDEFINE_EVENT(LOGIN_DIALOG_STATUS_EVENT, LoginStatusEvent);

LoginStatusEvent::LoginStatusEvent(LoginStatus status, const wxAny& value)
    : wxEvent(wxID_ANY, LOGIN_DIALOG_STATUS_EVENT), status_(status), value_(value)
{
}

// Empty when the value is an int or a picture.
wxString LoginStatusEvent::GetText() const
{
    wxString text;
    if (value_.CheckType<wxString>())
        value_.GetAs(&text);
    return text;
}
