/*
 * Takes in messages that arrive live, from the account's other terminals or from a history pull,
 * and passes them to conversations and the navigation column. For a live message a policy decides
 * the route and side effects, and CarryOut performs them in a fixed order. Synced and pulled
 * messages go to the store's writer first and come back to the window's thread through
 * wxTheApp->CallAfter, where a weak pointer to lifetime_ tells whether this object still exists.
 * Window shaking and typing animation advance one step per timer tick and stop by themselves.
 */
#include "chat/flows/ChatIncomingMessages.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include <wx/app.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "AccountKind.h"
#include "CloseListBox.h"
#include "IMClient.h"
#include "IQNotice.h"
#include "IQNoticeDataMessageSync.h"
#include "KeyWordReplyManager.h"
#include "MultiTerminalSyncDatabase.h"
#include "PubTools.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "bus/TrayCommand.h"
#include "bus/UiModuleId.h"
#include "bus/UiParamHttp.h"
#include "bus/UiParamXmpp.h"
#include "chat/model/INavigationColumn.h"
#include "chat/model/IChatConversations.h"
#include "chat/model/IChatWindow.h"
#include "chat/model/IConversationView.h"
#include "chat/model/MessageDequeClientData.h"
#include "chat/model/StoredIncomingPolicy.h"
#include "delegates/HttpTranscationDelegate.h"
#include "delegates/MainUi.h"
#include "delegates/XmppUiDelegate.h"
#include "platform/SoundPlayer.h"
#include "platform/WindowStacking.h"
#include "protocol/MessageSellerHistoryQueryResult.h"

namespace
{
// Delay before the first move only; later moves follow at WindowShake::MovePeriodMs.
const int IncomingFirstShakeMs = 10;

wxString IncomingOwnJid()
{
    const std::shared_ptr<UserInfo> own = UserManager::Instance()->GetCurrentUser();
    // Empty when nobody is logged in; OnMessageSync tests for that before comparing senders.
    return own ? own->GetUserJid() : wxString();
}

// A reply of this client to `to`, with an id of its own: the engine tracks its ack by it.
Message IncomingReply(const wxString& to, const wxString& text)
{
    Message reply = Message::Create(Message::Sent, IncomingOwnJid(), to, text, wxDateTime::UNow(), false);
    reply.SetUid(PubTools::GenerateUUID());
    return reply;
}
}

// The lambda in mover_ captures the window object itself, since capturing a reference refers to
// what it names. It stays valid after the constructor returns, as long as the window lives.
ChatIncomingMessages::ChatIncomingMessages(IChatWindow& window, IChatConversations& conversations,
                                           INavigationColumn& navigation, HttpTranscationDelegate& requests,
                                           wxTimer& shakeTimer)
    : window_(window), conversations_(conversations), navigation_(navigation), requests_(requests),
      shakeTimer_(shakeTimer), mover_([&window](const wxPoint& place) { window.Window().Move(place); })
{
}

IConversationView* ChatIncomingMessages::PanelOf(const wxString& jid) const
{
    return conversations_.FindConversation(jid);
}

IncomingMessagePolicy::Situation ChatIncomingMessages::SituationOf(const wxString& sender) const
{
    IncomingMessagePolicy::Situation situation;
    // Without a current user, ownShow keeps the default of Situation.
    if (const std::shared_ptr<UserInfo> own = UserManager::Instance()->GetCurrentUser())
        situation.ownShow = own->GetXmppShow();
    situation.senderHasPanel = PanelOf(sender) != nullptr;
    situation.windowShown = window_.Window().IsShown();
    return situation;
}

// ---- a new message ----

void ChatIncomingMessages::OnNewMessage(UiParamXmpp& param)
{
    Message* message = param.GetMessage();
    if (!message)
        return;
    const wxString sender = message->GetFrom();
    const std::shared_ptr<UserInfo> user = UserManager::Instance()->GetUser(sender);
    // A sender the user manager does not know is dropped before the policy is even asked.
    if (!user)
        return;
    const IncomingDecision decision = StoredIncomingPolicy::Make().Decide(*message, SituationOf(sender));
    // Done ahead of the route tests, so the product is asked for even when the message ends as a
    // typing notice or a transfer.
    if (decision.askProductInfo)
        requests_.GetProductInfo(sender, IncomingOwnJid());
    // Typing notices and transfers return before the bookkeeping below, so they neither touch the
    // recent contacts nor mark the buyer as being served.
    if (decision.route == IncomingDecision::Route::TypingNotice)
    {
        ShowWritingNotice(*message);
        return;
    }
    if (decision.route == IncomingDecision::Route::Transfer)
    {
        // A transfer goes to the handler alone; with none set it ends here.
        if (transferHandler_)
            transferHandler_(*message);
        return;
    }
    // Reached by every remaining route: a message that is not for a conversation still counts as
    // recent contact and marks the service, and only the steps of CarryOut are left out.
    user->AddUserInfo(UserInfo::UPDATE_RECENT_CONTACT);
    MarkServing(*message);
    if (decision.route == IncomingDecision::Route::Conversation)
        CarryOut(*message, *user, decision);
}

void ChatIncomingMessages::CarryOut(const Message& message, UserInfo& user, const IncomingDecision& decision)
{
    const wxString sender = message.GetFrom();
    user.SetLastChatTime(message.GetTime());
    navigation_.UpdateRecentContact(sender, message);
    navigation_.UpdateGroupContact(sender, message);
    SendPresenceReply(sender, decision);
    if (decision.playSound)
        PlayNewMessageSound();
    // Opening comes before the delivery at the end, so that a conversation opened for this message
    // can receive it.
    if (decision.openConversation)
        navigation_.ShowChatDialog(INavigationColumn::NoRow, sender, false);
    if (decision.blinkTray)
        MainUi::Instance()->Send(TRAY_CMD_START_BLINKING);
    if (decision.shake)
        StartShake(shakeTimer_);
    HandToConversation(message);
}

void ChatIncomingMessages::HandToConversation(const Message& message)
{
    const wxString sender = message.GetFrom();
    // False means that no conversation took the message; the buyer is then put into the recent
    // contacts instead.
    if (conversations_.DeliverOneMessage(sender, message))
    {
        SendKeywordReply(message);
        return;
    }
    const std::shared_ptr<UserInfo> user = UserManager::Instance()->GetUser(sender);
    // Colleagues and unknown senders get neither a new row nor a keyword reply on this path.
    if (!user || user->GetGuessedIdType() == AccountKind::Staff)
        return;
    // Inserted before the reply, because SendKeywordReply updates this contact's row with the text
    // it sent.
    navigation_.InsertRecentContact(sender, user);
    SendKeywordReply(message);
}

void ChatIncomingMessages::ShowWritingNotice(const Message& message)
{
    IConversationView* panel = PanelOf(message.GetFrom());
    if (!panel)
        return;
    panel->ShowPeerWriting();
    // The timer drives AnimateConversationRows, which stops it again once nobody is writing.
    window_.StartTypingTimer();
}

void ChatIncomingMessages::MarkServing(const Message& message)
{
    // The flag is set before the panel is told to update, so a panel that reads it finds the new
    // state.
    if (const std::shared_ptr<UserInfo> user = UserManager::Instance()->GetUser(message.GetFrom()))
        user->SetIsServing(true);
    if (IConversationView* panel = PanelOf(message.GetFrom()))
        panel->UpdateServingState(message.GetFrom());
}

void ChatIncomingMessages::SendPresenceReply(const wxString& sender, const IncomingDecision& decision)
{
    // An empty text is how the policy says that no reply is due.
    if (decision.replyText.empty())
        return;
    // Sent only: unlike the keyword reply, it is not added to the conversation here.
    Message reply = IncomingReply(sender, decision.replyText);
    reply.SetSubject(decision.replySubject);
    IMClient::Instance()->SendMessageW(reply);
}

void ChatIncomingMessages::PlayNewMessageSound()
{
    if (soundDue_)
        return;
    // A burst rings once: the sound starts after the messages that arrived with this one.
    soundDue_ = true;
    // CallAfter runs once control is back in the event loop. If three messages are handled before
    // that, the first queues the sound, the other two find soundDue_ set, and it plays once. The
    // flag is cleared first, so the next message can ring again.
    window_.Window().CallAfter([this] {
        soundDue_ = false;
        SoundPlayer::Instance().Play(SoundPlayer::NewMessageSound());
    });
}

void ChatIncomingMessages::SendKeywordReply(const Message& message)
{
    KeyWordReplyManager* keywords = IMClient::Instance()->GetKeyWordReplyManager();
    if (!keywords || !keywords->IsAutoReply())
        return;
    wxString content = message.GetContent();
    // Trims the right end, then the left: " price " is looked up as "price".
    content.Trim(true).Trim(false);
    const int entry = keywords->FindKeyWord(content);
    const std::vector<std::vector<wxString>> table = keywords->GetKeyWordVec();
    // The reply is the second column, so the row must exist and have at least two. With 5 rows,
    // entry 4 is the last one accepted; 5 or a negative entry means no reply.
    if (entry < 0 || static_cast<size_t>(entry) >= table.size() || table[entry].size() < 2)
        return;
    const wxString sender = message.GetFrom();
    Message reply = IncomingReply(sender, table[entry][1]);
    reply.SetIsAutoReplyMsg(true);
    const std::shared_ptr<UserInfo> user = UserManager::Instance()->GetUser(sender);
    // The link check is repeated only for buyers, and before sending, so that its outcome is part
    // of the message sent.
    if (reply.GetIsIllegalLink() && user && user->GetGuessedIdType() == AccountKind::Buyer)
        reply.ReParseIllegalLink(reply.GetContent());
    IMClient::Instance()->SendMessageW(reply);
    // The reply was produced here, so it must be added to the conversation and to the recent row
    // by hand.
    conversations_.AppendMessagesQuietly(sender, reply);
    navigation_.UpdateRecentContact(sender, reply);
}

// ---- the shake ----

void ChatIncomingMessages::StartShake(wxTimer& shakeTimer)
{
    wxTopLevelWindow& window = window_.Window();
    // Restored before the position is read, so the shake starts from where the window really
    // stands on the screen.
    if (window.IsIconized())
        window.Iconize(false);
    WindowStacking::BringToFront(window);
    shake_.Start(window.GetPosition());
    // One-shot: each ShakeTick has to start the timer again for the next move.
    shakeTimer.StartOnce(IncomingFirstShakeMs);
}

void ChatIncomingMessages::ShakeTick(wxTimer& shakeTimer)
{
    // A tick that arrives with no shake running moves nothing and does not restart the timer.
    if (!shake_.IsRunning())
        return;
    mover_(shake_.Next());
    // Asked again because Next may have made the last move; the timer then stays off.
    if (shake_.IsRunning())
        shakeTimer.StartOnce(WindowShake::MovePeriodMs);
}

// ---- typing ----

void ChatIncomingMessages::AnimateConversationRows(wxTimer& typingTimer)
{
    CloseListBox* rows = navigation_.GetServedList();
    bool anyWriting = false;
    for (unsigned int row = 0; row < rows->GetCount(); ++row)
    {
        // Rows with other data, or whose conversation has no panel, are passed over and do not
        // keep the timer running.
        const auto* data = dynamic_cast<const MessageDequeClientData*>(rows->GetItemData(row));
        IConversationView* panel = data ? PanelOf(data->GetKey()) : nullptr;
        if (!panel)
            continue;
        const bool writing = panel->IsPeerWriting();
        anyWriting = anyWriting || writing;
        // Also called with false, so that a row whose buyer stopped writing drops its animation.
        rows->AnimateItem(row, writing);
        if (row == rows->GetSelection())
            if (const std::shared_ptr<UserInfo> user = UserManager::Instance()->GetUser(data->GetKey()))
                window_.UpdateTitle(user);
    }
    if (!anyWriting)
        typingTimer.Stop();
}

// ---- the account's other terminals ----

void ChatIncomingMessages::OnMessageSync(const IQNotice& notice)
{
    const auto data = std::dynamic_pointer_cast<IQNoticeDataMessageSync>(notice.GetData());
    // A copy of the merchant's own message may only come from the merchant: anything else
    // would put words in the merchant's mouth.
    if (!data || !data->IsIqNoticeDataOk() || IncomingOwnJid().empty() || data->GetFrom() != IncomingOwnJid())
        return;
    // The time is this terminal's clock at arrival, not the moment the other terminal sent the
    // message.
    Message message =
        Message::Create(Message::Sent, data->GetFrom(), data->GetTo(), data->GetBody(), wxDateTime::UNow(), false);
    // Taken from the notice and not generated as in IncomingReply: this is the same message that
    // the other terminal sent.
    message.SetUid(data->GetUid());
    message.SetSeqId(data->GetSeqId());
    message.SetPrvSeqId(data->GetPrvSeq());
    message.SetSubject(data->GetSubject());
    message.SetIsOfflineMsg(true);
    // Whether this terminal sent the message itself is known only behind the writes queued
    // before: the store's writer decides, so the window never waits for a busy writer.
    IMClient::Instance()->GetMultiTerminalSyncDatabase().SaveOrNumberMessage(
        message, [this, alive = std::weak_ptr<int>(lifetime_), message](MultiTerminalSyncDatabase::SaveOutcome outcome,
                                                                         const wxString& seqBefore) mutable {
            // Runs for an already stored message too, and before `message` is moved away below. It
            // uses no member, so it needs no check that this object still exists.
            XmppUiDelegate::PullAfterStored(message.GetTo(), seqBefore, message.GetPrvSeqId(), message.GetSeqId());
            if (outcome == MultiTerminalSyncDatabase::SaveOutcome::AlreadyStored)
                return;
            // The check sits inside the queued call: the object may go between queueing and
            // running, and only there is it about to be used.
            wxTheApp->CallAfter([this, alive, message = std::move(message)] {
                if (!alive.expired())
                    conversations_.DeliverIncomingMessage(message);
            });
        });
}

// ---- pulled messages ----

MessageSellerHistoryQueryResult* ChatIncomingMessages::PulledResult(UiParamHttp& param) const
{
    IMsg* answer = param.GetAnswer();
    return answer ? dynamic_cast<MessageSellerHistoryQueryResult*>(answer->GetMsgResult()) : nullptr;
}

// The store's writer checks the answer against the store and stores what is new behind the
// writes queued before, a burst's included: the window goes on serving meanwhile and goes on
// with the answer (`then`, on this thread) once the writer is through. A message the answer
// repeats is new once.
void ChatIncomingMessages::StoreNew(const MessageSellerHistoryQueryResult& result, bool offline, bool onlyNew,
                                    PulledHandler then)
{
    const std::deque<Message> pulled = result.GetMessages();
    std::vector<Message> answered(pulled.begin(), pulled.end());
    for (Message& message : answered)
    {
        // Cleared before storing, so neither the store nor the conversation gets the subject that
        // came with the answer.
        message.SetSubject(wxString());
        if (offline)
            message.SetIsOfflineMsg(true);
    }
    IMClient::Instance()->GetMultiTerminalSyncDatabase().SaveMessagesOnce(
        answered, [alive = std::weak_ptr<int>(lifetime_), answered, onlyNew,
                   then = std::move(then)](const std::vector<bool>& storedBefore) {
            wxTheApp->CallAfter([alive, answered, storedBefore, onlyNew, then] {
                // Must come first: `then` holds a plain pointer to this object, which may have
                // gone while the writer was busy.
                if (alive.expired())
                    return;
                std::deque<Message> kept;
                // storedBefore runs parallel to `answered`. For three messages with true, false,
                // false, onlyNew keeps the last two; without onlyNew all three are kept.
                for (size_t each = 0; each < answered.size(); ++each)
                    if (!onlyNew || !storedBefore[each])
                        kept.push_back(answered[each]);
                then(std::move(kept));
            });
        });
}

void ChatIncomingMessages::OnLatestMessages(UiParamHttp& param)
{
    const MessageSellerHistoryQueryResult* result = PulledResult(param);
    if (!result)
        return;
    const wxString peer = result->GetUserJid();
    // Stored messages are wanted as well, since the panel shows the whole answer as history;
    // onlyNew is therefore false.
    StoreNew(*result, false, false, [this, peer](std::deque<Message> messages) {
        navigation_.SetRecentUnread(peer);
        if (IConversationView* panel = PanelOf(peer))
            panel->ShowHistoryMessages(messages);
    });
}

void ChatIncomingMessages::OnMoreMessages(UiParamHttp& param)
{
    const MessageSellerHistoryQueryResult* result = PulledResult(param);
    if (!result)
        return;
    const wxString peer = result->GetUserJid();
    // Read and copied now, because the continuation runs after this call has returned.
    const bool atEnd = param.GetAnswer()->GetParam("isAtEnd") == "1";
    StoreNew(*result, true, true, [this, peer, atEnd](std::deque<Message> messages) {
        navigation_.SetRecentUnread(peer);
        if (atEnd)
        {
            // The panel is looked up when the writer is done, so the comparison uses what is shown
            // by then, including messages that arrived during the wait.
            std::deque<Message> newer = NewerThanShown(messages, PanelOf(peer));
            if (!newer.empty())
                conversations_.DeliverMessages(peer, std::move(newer));
        }
        else if (IConversationView* panel = PanelOf(peer))
            panel->ShowMessages(messages, false);
    });
}

// Delivered at the end, a pulled message reads as new: one older than what the conversation
// already shows is not, and stays in the store and the history tab. The rest go in time order.
std::deque<Message> ChatIncomingMessages::NewerThanShown(const std::deque<Message>& messages,
                                                         const IConversationView* panel)
{
    // Invalid without a panel, and then everything is kept.
    const wxDateTime newest = panel ? panel->GetNewestShownTime() : wxDateTime();
    std::deque<Message> newer;
    // With 10:05 as the newest shown, pulled messages of 10:03 and 10:05 are left out and 10:07 is
    // kept, because an equal time is not later. Once something is shown, a message without a valid
    // time is left out too.
    std::copy_if(messages.begin(), messages.end(), std::back_inserter(newer), [&](const Message& message) {
        return !newest.IsValid() || (message.GetTime().IsValid() && message.GetTime().IsLaterThan(newest));
    });
    // Every kept message has a valid time, unless nothing is shown yet.
    const auto sortKey = [](const Message& message) {
        return message.GetTime().IsValid() ? message.GetTime().GetValue() : wxLongLong(0);
    };
    // Stable, so messages with the same time keep the order of the answer.
    std::stable_sort(newer.begin(), newer.end(),
                     [&](const Message& a, const Message& b) { return sortKey(a) < sortKey(b); });
    return newer;
}

void ChatIncomingMessages::OnMissingMessages(UiParamHttp& param)
{
    const MessageSellerHistoryQueryResult* result = PulledResult(param);
    // A failed answer is not stored at all.
    if (!result || !result->IsHttpOk())
        return;
    const wxString peer = result->GetUserJid();
    StoreNew(*result, true, true, [this, peer](std::deque<Message> messages) {
        // Everything was stored before: nothing is delivered and the history needs no sorting.
        if (messages.empty())
            return;
        conversations_.DeliverMessages(peer, messages);
        // The missing messages may belong between those already shown, so the panel sorts after
        // the delivery; it is looked up only then, in case the delivery created it.
        if (IConversationView* panel = PanelOf(peer))
            panel->SortHistory();
    });
}
