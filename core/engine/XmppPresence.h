#pragma once

#include "IXmppManager.h"

namespace CoreXmpp
{
class XmppConn;

// Presence out (broadcast and directed) and in.
class XmppPresence
{
public:
    explicit XmppPresence(XmppConn* conn);

    void SetCallback(IXmppManager::PresenceCallback callback) { callback_ = std::move(callback); }
    // Built on the caller's thread (the delay stamp is taken now), written on the XMPP thread.
    bool Send(const IXmppPresenceStatus& presence);
    bool SendDirected(const IXmppPresenceStatus& presence);
    // XMPP thread, when a session's stream has opened: receives under that session's client.
    void StartReceiving();

private:
    void OnPresence(const IXmppPresenceStatus& presence);

    XmppConn* conn_;
    IXmppManager::PresenceCallback callback_;
};
}
