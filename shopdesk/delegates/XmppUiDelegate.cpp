#include "delegates/XmppUiDelegate.h"

#include "AccountKind.h"
#include "HttpMessage.h"
#include "IMClient.h"
#include "IqMessageAckInfo.h"
#include "IqNoticeMessageAckInfo.h"
#include "MessageManager.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "bus/IqNoticeMessageEvent.h"
#include "bus/MessageSendStateEvent.h"
#include "bus/SendStatePayload.h"
#include "bus/UiCommand.h"
#include "bus/UiModuleId.h"
#include "bus/UiParamXmpp.h"
#include "bus/UiParamXmppIqNotice.h"
#include "bus/UserPayload.h"
#include "delegates/MainUi.h"
#include "protocol/MessageSellerHistoryQueryResult.h"
#include "protocol/ShopdeskVersion.h"

namespace
{
const MSG_TYPE PullMissingMessagesType = static_cast<MSG_TYPE>(62);
}

XmppUiDelegate::XmppUiDelegate(MainUi* mainUi)
    : mainUi_(mainUi), keepAliveTimer_(this), userChanges_([this](const wxString& jid) { NotifyUserChanged(jid); }),
      messages_([this](Message& message) { OnMessage(message); })
{
    Bind(wxEVT_TIMER, &XmppUiDelegate::OnKeepAliveTimer, this, keepAliveTimer_.GetId());
    Bind(MESSAGE_SEND_STATE_EVENT, &XmppUiDelegate::OnSendState, this);
    Bind(IQ_NOTICE_MESSAGE_EVENT, &XmppUiDelegate::OnIqNotice, this);
    RegisterEngineCallbacks();
}

XmppUiDelegate::~XmppUiDelegate()
{
    keepAliveTimer_.Stop();
    Unbind(wxEVT_TIMER, &XmppUiDelegate::OnKeepAliveTimer, this, keepAliveTimer_.GetId());
    Unbind(MESSAGE_SEND_STATE_EVENT, &XmppUiDelegate::OnSendState, this);
    Unbind(IQ_NOTICE_MESSAGE_EVENT, &XmppUiDelegate::OnIqNotice, this);
}

void XmppUiDelegate::RegisterEngineCallbacks()
{
    // These run on the engine's threads: they copy what they were given and queue it, nothing
    // more. The delegate lives as long as the process's bus, so the callbacks never outlive it.
    IMClient* client = IMClient::Instance();
    client->GetMessageManager()->SetMessageCallback([this](Message& message) { ReceiveMessage(message); });
    client->SetUserStatusCallback([this](wxString jid) { userChanges_.Add(jid); });
    client->SetIQNoticeCallback([this](IQNotice& notice) {
        auto* event = new IqNoticeMessageEvent(-1, IQ_NOTICE_MESSAGE_EVENT);
        event->SetNotice(notice);
        QueueEvent(event);
    });
    client->GetMessageManager()->SetSendMessageCallback([this](bool sent, wxString uid, wxString jid) {
        auto* event = new MessageSendStateEvent(-1, MESSAGE_SEND_STATE_EVENT);
        event->SetState(sent, uid, jid);
        QueueEvent(event);
    });
}

void XmppUiDelegate::ReceiveMessage(const Message& message)
{
    messages_.Add(message);
}

void XmppUiDelegate::OnMessage(Message& message)
{
    // The engine stored every chat message with an id before it acknowledged it, and dropped
    // the ones stored before: storing here would wait for this thread, and a message the server
    // counts as delivered would be lost with a stalled or killed window. Only the platform's
    // bounces reach this point unstored; failure notices are never stored.
    if (message.GetSubject() == Message::subjectErrorMessage && !StoreUnlessRepeated(message))
        return;
    if (!IsShown(message))
        return;
    UiParamXmpp param({UI_CHAT_WINDOW, UI_CMD_NEW_MESSAGE}, &message);
    mainUi_->Dispatch(&param);
}

bool XmppUiDelegate::StoreUnlessRepeated(const Message& message)
{
    MultiTerminalSyncDatabase database = IMClient::Instance()->GetMultiTerminalSyncDatabase();
    // A message without an id cannot be told from another: it is always new, and is not kept
    // under the empty key, which would make every later id-less message of that buyer a repeat.
    if (message.GetUid().empty())
        return true;
    if (database.IsMsgIdExist(message.GetUid(), message.GetThatPerson()))
        return false;
    database.SaveMessage(message);
    return true;
}

bool XmppUiDelegate::IsShown(Message& message)
{
    UserManager* users = UserManager::Instance();
    const std::shared_ptr<UserInfo> self = users->GetCurrentUser();
    if (self && message.GetFrom() == self->GetUserJid())
        return false;  // sent from another terminal of this account: stored, not shown
    const std::shared_ptr<UserInfo> sender = users->GetUser(message.GetFrom());
    if (!sender)
        return false;
    if (const std::optional<wxString>& stored = message.GetSeqStoredBefore())
        PullAfterStored(message.GetFrom(), *stored, message.GetPrvSeqId(), message.GetSeqId());
    else
        PullMissingMessages(message.GetFrom(), message.GetPrvSeqId(), message.GetSeqId());
    if (message.GetIsIllegalLink() && sender->GetGuessedIdType() == AccountKind::Buyer)
        message.ReParseIllegalLink(message.GetContent());
    message.ReParseOrderPartsFrom();
    if (sender->Blacklisted())
        return false;
    return !(message.GetSubject() == Message::subjectEndService && sender->GetGuessedIdType() == AccountKind::Staff);
}

void XmppUiDelegate::PullMissingMessages(const wxString& from, const wxString& previousSeq, const wxString& seq)
{
    if (previousSeq.empty())
        return;
    // Read behind the writes already queued, on the store's writer: the window does not wait
    // for a burst the writer is busy with.
    IMClient::Instance()->GetMultiTerminalSyncDatabase().FindMaxSeqLessPreseq(
        from, previousSeq,
        [from, previousSeq, seq](const wxString& stored) { PullAfterStored(from, stored, previousSeq, seq); });
}

void XmppUiDelegate::PullAfterStored(const wxString& from, const wxString& stored, const wxString& previousSeq,
                                     const wxString& seq)
{
    if (previousSeq.empty() || stored.empty() || stored == previousSeq)
        return;
    auto* request = new HttpMessage(PullMissingMessagesType);
    request->SetUiId(UI_CHAT_WINDOW);
    request->SetAddress("im/chatMessage/queryDiffMessage");
    request->AddParam("userJid", from, true);
    request->AddParam("beginSeq", stored, true);
    request->AddParam("endSeq", seq, true);
    request->AddParam("maxCount", "60", true);
    request->AddParam("isReverse", "1", true);
    request->SetMsgResult(new MessageSellerHistoryQueryResult(from));
    request->UsePost(false);
    IMClient::Instance()->PostPuller(request);
}

void XmppUiDelegate::OnSendState(MessageSendStateEvent& event)
{
    UiParam param({UI_CHAT_WINDOW, UI_CMD_SEND_STATE});
    SendStatePayload{event.GetUserJid(), event.GetMessageUid(), event.IsSent()}.WriteTo(param);
    mainUi_->Dispatch(&param);
}

void XmppUiDelegate::OnIqNotice(IqNoticeMessageEvent& event)
{
    // Notices from anyone but the server or this account were dropped by the engine.
    UiParamXmppIqNotice forChat({UI_CHAT_WINDOW, UI_CMD_SERVER_NOTICE}, &event.GetNotice());
    mainUi_->Dispatch(&forChat);
    Dispatch(UI_PUSH_NOTICES, UI_CMD_CREATE);
    UiParamXmppIqNotice forPush({UI_PUSH_NOTICES, UI_CMD_SERVER_NOTICE}, &event.GetNotice());
    mainUi_->Dispatch(&forPush);
}

void XmppUiDelegate::NotifyUserChanged(const wxString& jid)
{
    for (const auto& [target, command] : {std::pair{UI_CHAT_WINDOW, UI_CMD_USER_CHANGED},
                                          std::pair{UI_MAIN_BAR, UI_CMD_USER_CHANGED},
                                          std::pair{UI_CHAT_WINDOW, UI_CMD_USER_STATUS},
                                          std::pair{UI_TRAY_ICON, UI_CMD_USER_STATUS}})
    {
        UiParam param({target, command});
        UserPayload{jid}.WriteTo(param);
        mainUi_->Dispatch(&param);
    }
}

void XmppUiDelegate::SetUserStatus(UserStatus::Status show)
{
    const std::shared_ptr<UserInfo> self = UserManager::Instance()->GetCurrentUser();
    if (self)
    {
        self->SetXmppShow(show);
        NotifyUserChanged(self->GetUserJid());
    }
    IMClient::Instance()->SendUserStatus(show);
}

void XmppUiDelegate::SendMessageAck()
{
    IqMessageAckInfo info;
    info.SetVersion(ShopdeskVersion::Version());
    IMClient::Instance()->SendIQMessageAck(info);
}

void XmppUiDelegate::SendNoticeAck()
{
    IqNoticeMessageAckInfo info;
    info.SetVersion(ShopdeskVersion::Version());
    IMClient::Instance()->SendIQNoticeAck(info);
}

void XmppUiDelegate::StartKeepAlive()
{
    keepAliveTimer_.Start(static_cast<int>(keepAlivePeriod_.count()));
}

void XmppUiDelegate::StopKeepAlive()
{
    keepAliveTimer_.Stop();
}

void XmppUiDelegate::OnKeepAliveTimer(wxTimerEvent&)
{
    IMClient::Instance()->SendRaw(" ");
}

bool XmppUiDelegate::Dispatch(int target, UiCommand command)
{
    UiParam param({target, command});
    return mainUi_->Dispatch(&param);
}
