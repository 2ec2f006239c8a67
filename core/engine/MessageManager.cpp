#include "MessageManager.h"

#include <memory>

#include <wx/debug.h>

#include "AckManager.h"
#include "EncryptedLogger.h"
#include "HttpMessage.h"
#include "HttpResultErrorMessage.h"
#include "IMClient.h"
#include "MultiTerminalSyncDatabase.h"
#include "UserManager.h"
#include "UserDatabaseWriter.h"
#include "UserQueryDispatch.h"
#include "XmlWriter.h"
#include "XmppApp.h"

namespace
{
// These lines have always gone to the facade's messageManagerLogger; log readers look for them there.
const EncryptedLogger messageManagerLogger("IMClient");

const int PullTryLimit = 3;
// A standard XMPP bounce carries the merchant's own text back: never the peer's words.
const char* const BounceType = "error";
const char* const CancelErrorText = " 发送失败,请重发或者重新登录！";
const char* const SendFailedText = " 发送失败,请重新发送";
const char* const CutMark = "......";
const size_t NoticeContentLength = 15;
const char* const ErrorReportAddress = "im/collect/xmppError";

// The uid is the peer's choice: escaped, it cannot close the ack and add stanzas of its own.
wxString AckText(const wxString& uid)
{
    return "<ack id=\"" + wxString::FromUTF8(XmlWriter::EscapeAttribute(uid.utf8_string())) + "\"></ack>";
}

void PostToIMServer(IMsg* request, std::function<void(IMsg*)> completion)
{
    IMClient::Instance()->PostHttpMsg(request, std::move(completion));
}
}

MessageManager::MessageManager(AckManager* ackManager, XmppApp* xmppApp)
    : xmppApp_(xmppApp)
    , sender_(xmppApp)
    , puller_(PullTryLimit, PostToIMServer)
    , failureReports_([this](const Message& notice, size_t leftOut) { return PostHttpErrorMsg(notice, leftOut); })
{
    ackManager->Register(AckManager::MessageSenderKey, &sender_);
    sender_.SetTimeoutCallback([this](Message& message) { OnSendErrorMessage(message); });
}

MessageManager::~MessageManager() = default;

void MessageManager::SetMessageCallback(MessageCallback callback)
{
    std::lock_guard<std::mutex> lock(callbackLock_);
    messageCallback_ = std::move(callback);
}

void MessageManager::SetSendMessageCallback(SendMessageCallback callback)
{
    sender_.SetSendResultCallback(std::move(callback));
}

void MessageManager::SetHttpMsgCallback(HttpMsgCallback callback)
{
    puller_.SetHttpMsgCallback(std::move(callback));
}

void MessageManager::SetWaits(const MessageSender::Waits& sender, const MessagePuller::Waits& puller)
{
    sender_.SetWaits(sender);
    puller_.SetWaits(puller);
}

void MessageManager::Start()
{
    {
        std::lock_guard<std::mutex> lock(lock_);
        handledErrors_.clear();
    }
    storeFailureTold_ = false;
    failureReports_.Start();
    if (!sender_.IsRunning())
        sender_.Start();
    if (!puller_.IsRunning())
        puller_.Start();
}

void MessageManager::Stop()
{
    // Every queued row lands first, so that acknowledged messages are reported before the
    // sender fails the rest.
    UserDatabaseWriter::Instance().Sync();
    puller_.Stop();
    sender_.Stop();
}

void MessageManager::PostMsg(const Message& message)
{
    // Tracked before the row is queued, so that the store's report always finds the message;
    // the stanza does not wait for the disk.
    sender_.Send(message, MessageSender::Store::Awaited);
    const wxString uid = message.GetUid();
    MultiTerminalSyncDatabase().SaveMessageOnce(message, [this, uid](MultiTerminalSyncDatabase::SaveOutcome outcome,
                                                                     const wxString&) {
        OnStored(uid, outcome != MultiTerminalSyncDatabase::SaveOutcome::Failed);
    });
}

void MessageManager::OnConnectionChanged(bool open)
{
    if (open)
        sender_.OnSessionOpened();
    else
        sender_.OnSessionClosed();
}

void MessageManager::OnStored(const wxString& uid, bool committed)
{
    sender_.OnStored(uid, committed);
    // A damaged database or a full disk fails every row: the merchant learns once that the
    // local history is not being kept, not once for each message.
    if (!committed && !storeFailureTold_.exchange(true) && storeFailureCallback_)
        storeFailureCallback_();
}

bool MessageManager::SendMsg(const Message& message)
{
    MultiTerminalSyncDatabase().SaveMessage(message);
    return xmppApp_->SendMessage(message);
}

bool MessageManager::SendRawMsg(const wxString& text) const
{
    if (text.empty())
    {
        wxASSERT(false);
        return false;
    }
    return xmppApp_->SendRaw(text);
}

unsigned int MessageManager::GetSendMessageCount() const
{
    return sender_.GetPendingCount();
}

void MessageManager::PostPuller(IMsg* request)
{
    puller_.Post(request);
}

bool MessageManager::IsErrorMessage(const Message& message)
{
    return message.GetIsErrorMessage() || message.GetType() == BounceType;
}

void MessageManager::OnReceiveMessage(Message& message)
{
    const bool error = IsErrorMessage(message);
    if (error && message.GetType() != Message::ERRORTYPE_CANCEL)
        return;
    if (error)
    {
        // The merchant sees every other copy; the platform hears of the notices paced.
        failureReports_.Report(message);
        if (!TakeErrorMessage(message))
            return;
    }
    else if (!message.GetUid().empty())
    {
        StoreThenAcknowledge(message);
        return;
    }
    ProcessMessage(message);
}

void MessageManager::StoreThenAcknowledge(const Message& message)
{
    if (message.GetFrom().empty())
    {
        // Nobody's message: acknowledged so that the server lets it go, logged, never kept.
        SendRawMsg(AckText(message.GetUid()));
        Message dropped(message);
        ProcessMessage(dropped);
        return;
    }
    // The server forgets a message once it has our ack, so the ack waits for the message's row:
    // a message acknowledged is a message kept, whatever becomes of the process afterwards. The
    // store's writer runs the rows in arrival order and never waits for the GUI program; the
    // rest goes back to the XMPP thread, in the same order, since the writer must not wait on
    // the locks (the user registry's) whose holders may wait for the writer.
    // The store also says whether rows are missing before the message, so that the GUI program
    // need not read the store, and wait for its writer, for each message of a burst.
    MultiTerminalSyncDatabase().SaveMessageOnce(message, [this, stored = Message(message)](
                                                             MultiTerminalSyncDatabase::SaveOutcome outcome,
                                                             const wxString& seqStoredBefore) {
        xmppApp_->PostWork([this, received = stored, outcome, seqStoredBefore]() mutable {
            received.SetSeqStoredBefore(seqStoredBefore);
            OnStoreEnded(received, outcome);
        });
    });
}

void MessageManager::OnStoreEnded(Message& message, MultiTerminalSyncDatabase::SaveOutcome outcome)
{
    using Outcome = MultiTerminalSyncDatabase::SaveOutcome;
    // A row that could not be written is not acknowledged: the server may send the message
    // again, and the merchant sees it now all the same.
    if (outcome != Outcome::Failed)
        SendRawMsg(AckText(message.GetUid()));
    if (outcome != Outcome::AlreadyStored)
        ProcessMessage(message);
}

bool MessageManager::TakeErrorMessage(Message& message)
{
    {
        std::lock_guard<std::mutex> lock(lock_);
        if (handledErrors_.erase(message.GetUid()) != 0)
            return false;
        if (handledErrors_.size() > handledErrorLimit)
            handledErrors_.clear();
        handledErrors_.insert(message.GetUid());
    }
    message.SetSubject(Message::subjectErrorMessage);
    message.AddText(wxString::FromUTF8(CancelErrorText));
    return true;
}

void MessageManager::OnSendErrorMessage(Message& message)
{
    if (!UserManager::Instance()->UserExists(message.GetTo()))
    {
        messageManagerLogger.Info("OnSendErrorMessage message is not exist. id:" + message.GetUid() + ",content:" +
                    message.GetContent());
        return;
    }
    wxString text = message.GetContent();
    if (text.length() > NoticeContentLength)
        text = text.Left(NoticeContentLength) + CutMark;
    text += wxString::FromUTF8(SendFailedText);
    // Shown as if the peer had said it, in the conversation the message belongs to.
    Message notice = Message::Create(Message::Received, message.GetTo(), message.GetFrom(), text,
                                     message.GetTime(), false);
    notice.SetSubject(Message::subjectSendError);
    notice.SetIsErrorMessage(false);
    notice.SetUid(message.GetUid());
    ProcessMessage(notice);
}

void MessageManager::ProcessMessage(Message& message)
{
    if (message.GetFrom().empty())
    {
        messageManagerLogger.Info("ProcessMessage message is empty.id:" + message.GetUid() + ",content:" + message.GetContent());
        return;
    }
    RegisterSender(message);
    if (const MessageCallback callback = GetMessageCallback())
        callback(message);
}

void MessageManager::RegisterSender(const Message& message)
{
    UserManager* users = UserManager::Instance();
    const wxString jid = message.GetFrom();
    if (users->UserExists(jid))
        return;
    // Registered before the callback runs, so the GUI program finds the sender's record.
    auto user = std::make_shared<UserInfo>(jid);
    user->SetLastChatTime(message.GetTime());
    users->SetUser(jid, user);
    UserQueryDispatch::QueryUserInfo(jid);
}

std::weak_ptr<HttpUserTaskBase> MessageManager::PostHttpErrorMsg(const Message& message, size_t leftOut)
{
    wxString text = "uid = " + message.GetUid() + ";from = " + message.GetFrom() + ";to = " + message.GetTo() +
                    ";fromresource = " + message.GetFromResource() + ";message = " + message.GetContent() + ";";
    if (leftOut > 0)
        text << "unreported = " << leftOut << ";";
    const std::shared_ptr<UserInfo>& user = UserManager::Instance()->GetCurrentUser();
    auto* request = new HttpMessage(MSG_XMPP_ERROR);
    request->SetAddress(ErrorReportAddress);
    request->AddParam("userJid", user ? user->GetUserJid() : wxString(), true);
    request->AddParam("message", text, true);
    request->SetMsgResult(new HttpResultErrorMessage);
    // Only the report matters: the reply is not read.
    return IMClient::Instance()->PostHttpMsg(request, [](IMsg* finished) { delete finished; });
}

MessageManager::MessageCallback MessageManager::GetMessageCallback()
{
    std::lock_guard<std::mutex> lock(callbackLock_);
    return messageCallback_;
}
