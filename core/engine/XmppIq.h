#pragma once

#include "IXmppManager.h"

namespace CoreXmpp
{
class XmppConn;

// IQ stanzas out, server notices in.
class XmppIq
{
public:
    explicit XmppIq(XmppConn* conn);

    void SetCallback(IXmppManager::IqNoticeCallback callback) { callback_ = std::move(callback); }
    bool Send(const IXmppIqMessage& iq);
    // XMPP thread, when a session's stream has opened: receives under that session's client.
    void StartReceiving();

private:
    void OnNotice(const IXmppNotice& notice);

    XmppConn* conn_;
    IXmppManager::IqNoticeCallback callback_;
};
}
