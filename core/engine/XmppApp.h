#pragma once

#include <functional>
#include <mutex>
#include <string>

#include <wx/string.h>

#include "IQNotice.h"
#include "IqMessageAckInfo.h"
#include "IqNoticeMessageAckInfo.h"
#include "IqNoticeSenderCheck.h"
#include "Message.h"
#include "UserStatus.h"
#include "XmppManager.h"

// The bridge between the engine and its XMPP session: engine values (Message, IQNotice,
// UserStatus, wxString) on one side, the session's UTF-8 records on the other. Downwards it
// logs in and out and sends; upwards it hands what arrives to one callback per kind. Every
// callback runs on the XMPP thread; set them before the first login. The operations may be
// called from any thread: they convert on the caller's thread and queue for the XMPP thread.
class XmppApp
{
public:
    using StatusCallback = std::function<void(CoreXmpp::XmppStatus status, CoreXmpp::XmppError error)>;
    using PresenceCallback = std::function<void(const UserStatus& status)>;
    using AckCallback = std::function<void(const wxString& ackId)>;
    // The message lives until the callback returns; the callback may change it.
    using MessageCallback = std::function<void(Message& message)>;
    using IqNoticeCallback = std::function<void(IQNotice& notice)>;

    XmppApp();
    virtual ~XmppApp();
    XmppApp(const XmppApp&) = delete;
    XmppApp& operator=(const XmppApp&) = delete;

    void SetStatusCallback(StatusCallback callback) { statusCallback_ = std::move(callback); }
    void SetPresenceCallback(PresenceCallback callback) { presenceCallback_ = std::move(callback); }
    void SetAckCallback(AckCallback callback) { ackCallback_ = std::move(callback); }
    void SetMessageCallback(MessageCallback callback) { messageCallback_ = std::move(callback); }
    void SetIqNoticeCallback(IqNoticeCallback callback) { iqNoticeCallback_ = std::move(callback); }

    // The password arrives as stored (encrypted) and is decrypted only here. False only when
    // host has no IPv4 address; the login's outcome comes through the status callback.
    bool Login(const wxString& jid, const wxString& encryptedPassword, const wxString& host, int port);
    // Runs the work on the XMPP thread, in the order posted, where the callbacks run.
    void PostWork(std::function<void()> work) { manager_.PostWork(std::move(work)); }
    void Logout();

    bool SendPresence(const UserStatus& status);
    // To the status's JID at once, without an ack id.
    bool SendDirectedPresence(const UserStatus& status);
    // False, with nothing sent, when the message cannot go out as it is: an extension key that
    // is no XML name, or a stanza larger than the server takes (see SetMessageStanzaLimit).
    bool SendMessage(const Message& message);
    // The largest chat stanza the server takes, in bytes as written (default 256 KiB).
    void SetMessageStanzaLimit(std::size_t bytes) { manager_.SetMessageStanzaLimit(bytes); }
    bool SendRaw(const wxString& text);
    bool SendIqMessageAck(const IqMessageAckInfo& info);
    bool SendIqNoticeAck(const IqNoticeMessageAckInfo& info);
    bool SendIqNotice(const IQNotice& notice);

private:
    void OnStatus(CoreXmpp::XmppStatus status, CoreXmpp::XmppError error);
    void OnPresence(const CoreXmpp::IXmppPresenceStatus& presence);
    void OnChatMessage(const CoreXmpp::IXmppMessageChat& chat);
    void OnAck(const std::string& ackId);
    void OnIqNotice(const CoreXmpp::IXmppNotice& received);
    void OnLogIn(const std::wstring& text);
    void OnLogOut(const std::wstring& text);

    static Message BuildMessage(const CoreXmpp::IXmppMessageChat& chat);
    bool AcceptsNoticeFrom(const wxString& from) const;
    // The traffic line without the session token that the resource carries.
    wxString WithoutSessionToken(const std::wstring& text) const;

    StatusCallback statusCallback_;
    PresenceCallback presenceCallback_;
    AckCallback ackCallback_;
    MessageCallback messageCallback_;
    IqNoticeCallback iqNoticeCallback_;
    // Guards the two below: written by Login on the caller's thread, read on the XMPP thread.
    mutable std::mutex noticeSendersLock_;
    IqNoticeSenderCheck noticeSenders_;
    // The resource's part before its last "_" (the login's token): the log's key ships with
    // the program, so the token never reaches the traffic log.
    wxString sessionToken_;
    // Last, so that it is destroyed first: its thread calls the handlers above until then.
    CoreXmpp::XmppManager manager_;
};
