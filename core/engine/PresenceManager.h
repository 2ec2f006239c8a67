#pragma once

#include <functional>

#include <wx/string.h>

#include "PresenceSender.h"
#include "SenderQueue.h"
#include "UserStatus.h"

class AckManager;
class XmppApp;

// Presence both ways. Out: the user's own state is broadcast by the presence sender, which
// waits for the server's ack; a presence to one contact goes out at once. In: a contact's
// presence updates the contact's record in the user registry and is reported to the GUI
// program by the contact's bare JID.
class PresenceManager
{
public:
    using UserStatusCallback = std::function<void(const wxString& jid)>;
    // Asks the server for the details of a user the registry did not know.
    using UserQuery = std::function<void(const wxString& jid)>;

    // Registers the sender for the presence acks. The owner binds the bridge's presence
    // callback to OnUserStatus.
    PresenceManager(AckManager* ackManager, XmppApp* xmppApp, UserQuery userQuery,
                    const PresenceSender::Waits& waits = PresenceSender::Waits());
    virtual ~PresenceManager();

    // The GUI program starts the sender once the user is logged in and stops it when the
    // connection is lost and at logout.
    void Start();
    void Stop();
    // Dropped unless the sender runs.
    void Send(const UserStatus& status);
    // To the status's JID at once, whether or not the sender runs; no ack.
    void SendDirected(UserStatus& status);
    void SetUserStatusUi(UserStatusCallback callback) { userStatusCallback_ = std::move(callback); }

    // The bridge's presence callback; XMPP thread.
    void OnUserStatus(const UserStatus& status);

private:
    SenderQueue<UserStatus> queue_;
    PresenceSender sender_;
    XmppApp* xmppApp_;
    UserStatusCallback userStatusCallback_;
    UserQuery userQuery_;
};
