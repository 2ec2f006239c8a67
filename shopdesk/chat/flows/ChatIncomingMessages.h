#pragma once

#include <deque>
#include <functional>
#include <memory>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Message.h"
#include "chat/model/IncomingMessagePolicy.h"
#include "chat/model/WindowShake.h"

class INavigationColumn;
class HttpTranscationDelegate;
class IChatConversations;
class IChatWindow;
class IConversationView;
class IQNotice;
class MessageSellerHistoryQueryResult;
class UiParamHttp;
class UiParamXmpp;
class UserInfo;
class wxTimer;

// What the chat window does with a message that arrives: typing notices, the served mark,
// the sender's rows, automatic busy and away replies, keyword replies, the sound, opening the
// conversation, the tray blink and the shake. Also the messages written on the account's
// other terminals and the answers of the message pulls.
class ChatIncomingMessages
{
public:
    using TransferHandler = std::function<void(Message& message)>;
    using Mover = std::function<void(const wxPoint& place)>;

    // The shake runs on `shakeTimer`, one move per tick.
    ChatIncomingMessages(IChatWindow& window, IChatConversations& conversations, INavigationColumn& navigation,
                         HttpTranscationDelegate& requests, wxTimer& shakeTimer);

    void OnNewMessage(UiParamXmpp& param);
    void OnMessageSync(const IQNotice& notice);
    void OnLatestMessages(UiParamHttp& param);
    void OnMoreMessages(UiParamHttp& param);
    void OnMissingMessages(UiParamHttp& param);

    // One tick of the typing timer: rows animate while their peer writes; the timer stops
    // once nobody writes.
    void AnimateConversationRows(wxTimer& typingTimer);
    // The shake runs on the given timer, one move per tick.
    void StartShake(wxTimer& shakeTimer);
    void ShakeTick(wxTimer& shakeTimer);

    // Requests and answers about a buyer's transfer go to whoever handles transfers.
    void SetTransferHandler(TransferHandler handler) { transferHandler_ = std::move(handler); }
    // Moves the window during a shake; tests record the places.
    void SetMover(Mover mover) { mover_ = std::move(mover); }

    // Steps of a new message, callable on their own.
    void ShowWritingNotice(const Message& message);
    void MarkServing(const Message& message);
    // A burst rings once.
    void PlayNewMessageSound();
    void SendKeywordReply(const Message& message);

private:
    IncomingMessagePolicy::Situation SituationOf(const wxString& sender) const;
    void CarryOut(const Message& message, UserInfo& user, const IncomingDecision& decision);
    void SendPresenceReply(const wxString& sender, const IncomingDecision& decision);
    void HandToConversation(const Message& message);
    IConversationView* PanelOf(const wxString& jid) const;
    using PulledHandler = std::function<void(std::deque<Message> messages)>;
    void StoreNew(const MessageSellerHistoryQueryResult& result, bool offline, bool onlyNew, PulledHandler then);
    static std::deque<Message> NewerThanShown(const std::deque<Message>& messages, const IConversationView* panel);
    MessageSellerHistoryQueryResult* PulledResult(UiParamHttp& param) const;

    IChatWindow& window_;
    IChatConversations& conversations_;
    INavigationColumn& navigation_;
    HttpTranscationDelegate& requests_;
    wxTimer& shakeTimer_;
    TransferHandler transferHandler_;
    Mover mover_;
    WindowShake shake_;
    bool soundDue_ = false;
    // The store's writer answers through the application's queue: the answer acts only while
    // this still exists.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};
