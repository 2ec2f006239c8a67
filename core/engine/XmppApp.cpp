/*
 * Translates between the engine's values and the XMPP session's UTF-8 records, in both directions.
 * Sending fills a record on the caller's thread and gives it to the manager; what arrives is
 * converted back and handed to the engine's callback for its kind, or dropped when none is set.
 * Login also derives two things from the jid, and both must be in place before traffic starts:
 * which senders IQ notices are accepted from, and which token is masked in the traffic log.
 */
#include "XmppApp.h"

#include "EncryptedLogger.h"
#include "Encryptor.h"
#include "JidParts.h"
#include "PresenceShowMap.h"
#include "ReceivedMessageTime.h"
#include "XmppIqMessageAck.h"
#include "XmppIqNotice.h"
#include "XmppIqNoticeAck.h"
#include "XmppMessageChat.h"
#include "XmppPresenceStatus.h"

namespace
{
const EncryptedLogger& XmppAppLog()
{
    static const EncryptedLogger log("XmppApp");
    return log;
}

std::string Utf8(const wxString& text)
{
    return text.utf8_string();
}

// An error element typed "error" marks the platform's own error messages.
const char* const ErrorMessageType = "error";
// BuildMessage reads this extension back when it works out a message's time.
const char* const TimeExtension = "time";
}

// The manager calls these handlers for the whole life of the object, and each looks up the
// engine's callback when it runs. The engine can therefore set its callbacks after construction.
XmppApp::XmppApp()
{
    manager_.SetStatusCallback([this](CoreXmpp::XmppStatus status, CoreXmpp::XmppError error) { OnStatus(status, error); });
    manager_.SetPresenceCallback([this](const CoreXmpp::IXmppPresenceStatus& presence) { OnPresence(presence); });
    manager_.SetMessageCallback([this](const CoreXmpp::IXmppMessageChat& chat) { OnChatMessage(chat); });
    manager_.SetAckCallback([this](std::string ackId) { OnAck(ackId); });
    manager_.SetIqNoticeCallback([this](const CoreXmpp::IXmppNotice& notice) { OnIqNotice(notice); });
    manager_.SetLogCallbacks([this](const std::wstring& text) { OnLogIn(text); },
                             [this](const std::wstring& text) { OnLogOut(text); });
}

XmppApp::~XmppApp() = default;

bool XmppApp::Login(const wxString& jid, const wxString& encryptedPassword, const wxString& host, int port)
{
    {
        // The block ends before manager_.Login, because the log handlers and the notice check take
        // this same non-recursive mutex. The values are set first so that the new session's first
        // log line is already masked.
        const std::lock_guard<std::mutex> lock(noticeSendersLock_);
        noticeSenders_ = IqNoticeSenderCheck(jid);
        const wxString resource = jid.AfterFirst('/');
        // For "u@h/tok_pc" the resource is "tok_pc" and the token "tok"; "a_b_pc" gives "a_b".
        // BeforeLast returns an empty string when there is no "_", so such a resource is taken
        // whole.
        sessionToken_ = resource.Contains("_") ? resource.BeforeLast('_') : resource;
    }
    // UTF-8, the encoding the stream itself carries, rather than a locale's narrow set.
    const std::string password = Utf8(Encryptor::DecryptText(encryptedPassword));
    return manager_.Login(Utf8(jid), password, Utf8(host), port);
}

void XmppApp::Logout()
{
    manager_.Logout();
}

// A broadcast: the status's jid is not passed on. The id goes out as the ack id, and the server's
// ack brings it back through OnAck.
bool XmppApp::SendPresence(const UserStatus& status)
{
    CoreXmpp::XmppPresenceStatus presence(PresenceShowMap::ShowOf(status.GetStatus()));
    presence.SetAckId(Utf8(status.GetId()));
    return manager_.SendPresence(presence);
}

bool XmppApp::SendDirectedPresence(const UserStatus& status)
{
    CoreXmpp::XmppPresenceStatus presence(PresenceShowMap::ShowOf(status.GetStatus()));
    presence.SetAckId(Utf8(status.GetId()));
    presence.SetJid(Utf8(status.GetJid()));
    return manager_.SendDirectedPresence(presence);
}

bool XmppApp::SendMessage(const Message& message)
{
    // The record carries two ids: the message's own uid, and the request id that is set as the ack
    // id further down.
    CoreXmpp::XmppMessageChat chat;
    chat.SetId(Utf8(message.GetUid()));
    chat.SetBody(Utf8(message.GetContent()));
    chat.SetSubject(Utf8(message.GetSubject()));
    chat.SetSubjectValue(Utf8(message.GetSubjectValue()));
    chat.SetFrom(Utf8(JidParts(message.GetFrom(), message.GetFromResource()).Join()));
    chat.SetTo(Utf8(JidParts(message.GetTo(), message.GetToResource()).Join()));
    std::map<std::string, std::string> extensions;
    for (const auto& [key, value] : message.GetExtentions())
        extensions.emplace(Utf8(key), Utf8(value));
    // This check comes before the manager sees the message, so a refusal leaves nothing queued.
    // The log line names the message by its id and leaves out the content.
    if (!chat.SetExtensions(extensions))
    {
        XmppAppLog().Warn("Refused a message whose extension key is no XML name, id:" + message.GetUid());
        return false;
    }
    // The server's ack echoes this id.
    chat.SetAckId(Utf8(message.GetUidReq()));
    if (!manager_.SendMessage(chat))
    {
        XmppAppLog().Warn("Refused a message larger than the server takes, id:" + message.GetUid());
        return false;
    }
    return true;
}

bool XmppApp::SendRaw(const wxString& text)
{
    return manager_.SendRaw(Utf8(text));
}

// The ack flag travels in the record's name field.
bool XmppApp::SendIqMessageAck(const IqMessageAckInfo& info)
{
    CoreXmpp::XmppIqMessageAck ack;
    ack.id = Utf8(info.GetUid());
    ack.name = Utf8(info.GetAckFlag());
    ack.version = Utf8(info.GetVersion());
    ack.os = Utf8(info.GetOS());
    return manager_.SendIq(ack);
}

bool XmppApp::SendIqNoticeAck(const IqNoticeMessageAckInfo& info)
{
    CoreXmpp::XmppIqNoticeAck ack;
    ack.id = Utf8(info.GetUid());
    ack.version = Utf8(info.GetVersion());
    return manager_.SendIq(ack);
}

bool XmppApp::SendIqNotice(const IQNotice& notice)
{
    CoreXmpp::XmppIqNotice iq;
    iq.SetId(Utf8(notice.GetUid()));
    iq.SetFrom(Utf8(JidParts(notice.GetFrom(), notice.GetFromRes()).Join()));
    iq.SetTo(Utf8(JidParts(notice.GetTo(), notice.GetToRes()).Join()));
    iq.SetType(Utf8(notice.GetType()));
    // To() without arguments gives the notice's payload, not its receiver; OnIqNotice hands the
    // matching type and data to From() on the way in.
    iq.SetData(Utf8(notice.To()));
    return manager_.SendIq(iq);
}

void XmppApp::OnStatus(CoreXmpp::XmppStatus status, CoreXmpp::XmppError error)
{
    if (statusCallback_)
        statusCallback_(status, error);
}

void XmppApp::OnPresence(const CoreXmpp::IXmppPresenceStatus& presence)
{
    // The jid goes up whole, not split into bare jid and resource as it is for messages, and the
    // status's id stays empty.
    if (!presenceCallback_)
        return;
    // The show value goes up unmapped: 0 for an unavailable presence, 2 to 6 otherwise.
    presenceCallback_(UserStatus(static_cast<UserStatus::Status>(presence.GetShow()), wxString::FromUTF8(presence.GetJid())));
}

// The id is the one a sender set with SetAckId: a message's request id or a presence's id.
void XmppApp::OnAck(const std::string& ackId)
{
    if (ackCallback_)
        ackCallback_(wxString::FromUTF8(ackId));
}

void XmppApp::OnIqNotice(const CoreXmpp::IXmppNotice& received)
{
    // The sender is checked on its full jid and before anything else is read, so the payload of a
    // refused notice is not parsed.
    const wxString from = wxString::FromUTF8(received.GetFrom());
    if (!AcceptsNoticeFrom(from))
    {
        XmppAppLog().Warn("Dropped an IQ notice from " + from);
        return;
    }
    const JidParts sender = JidParts::Split(from);
    const JidParts receiver = JidParts::Split(wxString::FromUTF8(received.GetTo()));
    IQNotice notice;
    notice.SetUid(wxString::FromUTF8(received.GetId()));
    notice.SetFrom(sender.GetBare());
    notice.SetFromRes(sender.GetResource());
    notice.SetTo(receiver.GetBare());
    notice.SetToRes(receiver.GetResource());
    notice.From(wxString::FromUTF8(received.GetType()), wxString::FromUTF8(received.GetData()));
    if (iqNoticeCallback_)
        iqNoticeCallback_(notice);
}

void XmppApp::OnChatMessage(const CoreXmpp::IXmppMessageChat& chat)
{
    Message message = BuildMessage(chat);
    if (messageCallback_)
        messageCallback_(message);
}

// The order matters: the extensions go in before the time is resolved, because the time is looked
// up among them, and the body is parsed last, into a message whose other fields are filled.
Message XmppApp::BuildMessage(const CoreXmpp::IXmppMessageChat& chat)
{
    Message message(Message::Received);
    message.SetUid(wxString::FromUTF8(chat.GetId()));
    message.SetType(wxString::FromUTF8(chat.GetType()));
    message.SetSubject(wxString::FromUTF8(chat.GetSubject()));
    message.SetSubjectValue(wxString::FromUTF8(chat.GetSubjectValue()));
    message.SetIsOfflineMsg(chat.GetDelayed());
    message.SetSeqId(wxString::FromUTF8(chat.GetSeq()));
    message.SetPrvSeqId(wxString::FromUTF8(chat.GetPrvSeq()));
    const JidParts sender = JidParts::Split(wxString::FromUTF8(chat.GetFrom()));
    message.SetFrom(sender.GetBare());
    message.SetFromResource(sender.GetResource());
    const JidParts receiver = JidParts::Split(wxString::FromUTF8(chat.GetTo()));
    message.SetTo(receiver.GetBare());
    message.SetToResource(receiver.GetResource());
    message.SetIsErrorMessage(chat.GetErrorType() == ErrorMessageType);
    for (const auto& [key, value] : chat.GetExtensions())
        message.AddExtention(wxString::FromUTF8(key), wxString::FromUTF8(value));
    // Resolve gets three candidates: the "time" extension, the stanza's own stamp and the current
    // local time.
    message.SetTime(ReceivedMessageTime::Resolve(message.GetExtention(TimeExtension), wxString::FromUTF8(chat.GetStamp()),
                                                 wxDateTime::UNow()));
    message.Parse(wxString::FromUTF8(chat.GetBody()));
    return message;
}

bool XmppApp::AcceptsNoticeFrom(const wxString& from) const
{
    const std::lock_guard<std::mutex> lock(noticeSendersLock_);
    return noticeSenders_.Accepts(from);
}

void XmppApp::OnLogIn(const std::wstring& text)
{
    XmppAppLog().Info(WithoutSessionToken(text));
}

void XmppApp::OnLogOut(const std::wstring& text)
{
    XmppAppLog().Info(WithoutSessionToken(text));
}

// Both log directions pass through here, on the manager's threads, while a new Login may be
// replacing the token; hence the lock.
wxString XmppApp::WithoutSessionToken(const std::wstring& text) const
{
    wxString line(text);
    const std::lock_guard<std::mutex> lock(noticeSendersLock_);
    if (!sessionToken_.empty())
        line.Replace(sessionToken_, "******");
    return line;
}
