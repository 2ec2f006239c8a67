/*
 * Carries one JID to whoever handles a user change; Clone copies it, so a posted event does not
 * depend on the raiser's own event object.
 */
#pragma once

#include <wx/event.h>
#include <wx/string.h>

// A user whose data or presence changed, by JID.
class UserInfoUpdateEvent : public wxEvent
{
public:
    UserInfoUpdateEvent(int winid, wxEventType type) : wxEvent(winid, type) {}

    void SetUserJid(const wxString& jid) { jid_ = jid; }
    const wxString& GetUserJid() const { return jid_; }

    wxEvent* Clone() const override { return new UserInfoUpdateEvent(*this); }

private:
    wxString jid_;
};

wxDECLARE_EVENT(USER_INFO_UPDATE_EVENT, UserInfoUpdateEvent);
