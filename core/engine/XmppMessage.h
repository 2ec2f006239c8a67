#pragma once

#include <string>

#include "IXmppManager.h"

namespace CoreXmpp
{
class XmppConn;

// Chat messages out and in, and raw text out.
class XmppMessage
{
public:
    explicit XmppMessage(XmppConn* conn);

    void SetCallback(IXmppManager::MessageCallback callback) { callback_ = std::move(callback); }
    bool Send(const IXmppMessageChat& chat);
    // Written unchanged, and only while the stream is open.
    bool SendRaw(const std::string& text);
    // XMPP thread, when a session's stream has opened: receives under that session's client.
    void StartReceiving();

private:
    void OnMessage(const IXmppMessageChat& chat);

    XmppConn* conn_;
    IXmppManager::MessageCallback callback_;
};
}
