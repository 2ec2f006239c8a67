#pragma once

#include <wx/string.h>

// One presence, both ways: the state the user broadcasts or directs to a contact, and the
// state a contact's presence reports.
class UserStatus
{
public:
    // The numbering of the XMPP presence show values.
    enum Status
    {
        Unavailable = 0,
        Offline = 1,
        ExtendedAway = 2,
        Away = 3,
        DoNotDisturb = 4,
        Online = 5,
        FreeForChat = 6,
        Busy = 8,
    };

    explicit UserStatus(Status status = Unavailable, const wxString& jid = wxString(), const wxString& id = wxString());
    UserStatus(const UserStatus&) = default;
    UserStatus& operator=(const UserStatus&) = default;
    virtual ~UserStatus() = default;

    void SetStatus(Status status) { status_ = status; }
    Status GetStatus() const { return status_; }
    // Received: the sender; directed: the receiver; broadcast: empty.
    void SetJid(const wxString& jid) { jid_ = jid; }
    wxString GetJid() const { return jid_; }
    // The ack id of a broadcast presence; otherwise empty.
    void SetId(const wxString& id) { id_ = id; }
    wxString GetId() const { return id_; }

private:
    Status status_;
    wxString jid_;
    wxString id_;
};
