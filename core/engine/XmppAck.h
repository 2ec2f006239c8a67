#pragma once

#include <string>

#include "IXmppManager.h"

namespace CoreXmpp
{
class XmppConn;

// The server's acks in.
class XmppAck
{
public:
    explicit XmppAck(XmppConn* conn);

    void SetCallback(IXmppManager::AckCallback callback) { callback_ = std::move(callback); }
    // XMPP thread, when a session's stream has opened: receives under that session's client.
    void StartReceiving();

private:
    void OnAck(const std::string& ackId);

    XmppConn* conn_;
    IXmppManager::AckCallback callback_;
};
}
