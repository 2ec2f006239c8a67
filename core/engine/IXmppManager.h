#pragma once

#include <functional>
#include <string>

#include "XmppStatus.h"

namespace CoreXmpp
{
class IXmppIqMessage;
class IXmppMessageChat;
class IXmppNotice;
class IXmppPresenceStatus;

// The engine's one XMPP session seen from outside. Every callback runs on the XMPP thread;
// set them before the first login. Login, Logout and the sends may be called from any
// thread: they only queue work for the XMPP thread, so a true send means "queued"; Logout
// alone also waits until the XMPP thread has ended the session (unless called on it), so that
// the process may exit right after it.
class IXmppManager
{
public:
    using StatusCallback = std::function<void(XmppStatus status, XmppError error)>;
    using PresenceCallback = std::function<void(const IXmppPresenceStatus& presence)>;
    using MessageCallback = std::function<void(const IXmppMessageChat& chat)>;
    using AckCallback = std::function<void(std::string ackId)>;
    using IqNoticeCallback = std::function<void(const IXmppNotice& notice)>;
    using LogCallback = std::function<void(const std::wstring& text)>;

    virtual ~IXmppManager() = default;
    virtual void SetStatusCallback(StatusCallback callback) = 0;
    virtual void SetPresenceCallback(PresenceCallback callback) = 0;
    virtual void SetMessageCallback(MessageCallback callback) = 0;
    virtual void SetAckCallback(AckCallback callback) = 0;
    virtual void SetIqNoticeCallback(IqNoticeCallback callback) = 0;
    // Raw stream traffic, one call per chunk read (in) or written (out).
    virtual void SetLogCallbacks(LogCallback in, LogCallback out) = 0;
    // jid and host are UTF-8; false when host has no IPv4 address (nothing is queued then).
    virtual bool Login(const std::string& jid, const std::string& password, const std::string& host, int port) = 0;
    virtual void Logout() = 0;
    virtual bool SendPresence(const IXmppPresenceStatus& presence) = 0;
    virtual bool SendDirectedPresence(const IXmppPresenceStatus& presence) = 0;
    // False, with nothing queued, when the stanza is larger than the server takes.
    virtual bool SendMessage(const IXmppMessageChat& chat) = 0;
    virtual bool SendRaw(const std::string& text) = 0;
    virtual bool SendIq(const IXmppIqMessage& iq) = 0;
};
}
