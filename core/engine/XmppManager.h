#pragma once

#include "IXmppManager.h"
#include "XmppAck.h"
#include "XmppConn.h"
#include "XmppIq.h"
#include "XmppMessage.h"
#include "XmppPresence.h"

namespace CoreXmpp
{
// The session: the connection with its XMPP thread (started here, stopped on destruction)
// and the four stanza services. Each login replaces the previous session; each session whose
// stream opens gets its own receive paths.
class XmppManager : public IXmppManager
{
public:
    XmppManager();
    ~XmppManager() override;
    XmppManager(const XmppManager&) = delete;
    XmppManager& operator=(const XmppManager&) = delete;

    void SetStatusCallback(StatusCallback callback) override { statusCallback_ = std::move(callback); }
    void SetPresenceCallback(PresenceCallback callback) override { presence_.SetCallback(std::move(callback)); }
    void SetMessageCallback(MessageCallback callback) override { message_.SetCallback(std::move(callback)); }
    void SetAckCallback(AckCallback callback) override { ack_.SetCallback(std::move(callback)); }
    void SetIqNoticeCallback(IqNoticeCallback callback) override { iq_.SetCallback(std::move(callback)); }
    void SetLogCallbacks(LogCallback in, LogCallback out) override;

    bool Login(const std::string& jid, const std::string& password, const std::string& host, int port) override;
    void Logout() override;

    bool SendPresence(const IXmppPresenceStatus& presence) override { return presence_.Send(presence); }
    bool SendDirectedPresence(const IXmppPresenceStatus& presence) override { return presence_.SendDirected(presence); }
    bool SendMessage(const IXmppMessageChat& chat) override { return message_.Send(chat); }
    // See XmppMessage::SetStanzaLimit.
    void SetMessageStanzaLimit(std::size_t bytes) { message_.SetStanzaLimit(bytes); }
    bool SendRaw(const std::string& text) override { return message_.SendRaw(text); }
    // Runs the work on the XMPP thread, in the order posted.
    void PostWork(std::function<void()> work) { conn_.Thread().PostWork(std::move(work)); }
    bool SendIq(const IXmppIqMessage& iq) override { return iq_.Send(iq); }

private:
    void OnStatus(XmppStatus status, XmppError error);

    XmppConn conn_;
    XmppPresence presence_;
    XmppMessage message_;
    XmppIq iq_;
    XmppAck ack_;
    StatusCallback statusCallback_;
};
}
