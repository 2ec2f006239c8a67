#pragma once

#include <map>

#include <wx/sharedptr.h>
#include <wx/string.h>

#include "chat/flows/ChatAnswerRoute.h"

class INavigationColumn;
class IChatConversations;
class IChatWindow;
class IHistoryTab;
class IInfoColumn;
class IMsg;
class UiParamHttp;
class UserTipDialog;

// What the chat window does with the answers to its requests: user records and lists, short
// notices, IQ notices to the account's other terminals, the information column and its
// history, or the conversation of the buyer the answer is about.
class ChatHttpAnswers
{
public:
    // What the answers change: the window's boxes, its conversations, the navigation column,
    // the information column and its history tab.
    struct Parts
    {
        IChatWindow& window;
        IChatConversations& conversations;
        INavigationColumn& navigation;
        IInfoColumn& infoColumn;
        IHistoryTab& history;
    };

    explicit ChatHttpAnswers(const Parts& parts);
    ~ChatHttpAnswers();
    ChatHttpAnswers(const ChatHttpAnswers&) = delete;
    ChatHttpAnswers& operator=(const ChatHttpAnswers&) = delete;

    // Answers whether the route is one of these handlers.
    bool Handle(ChatAnswerHandler handler, UiParamHttp& param);

    // A notice that hides itself after a while; `html` is laid out by the caller, every outside
    // text in it already escaped.
    void ShowTimedTip(const wxString& html, int hideAfterMs);
    // The question box of a conversation: nothing without a panel for `jid`, nothing while that
    // panel's box is already up.
    void ShowPanelTip(const wxString& jid, const wxString& text, bool html);

    // A question box with one button, its text shown as it is.
    static void ShowModalTip(IChatWindow& window, const wxString& text);
    // The notice telling the account's other terminals about one contact.
    static void SendContactNotice(const wxString& type, const wxString& jid, const wxString& value);
    // The tip after a contact moved to the friends or the black list.
    static wxString FriendMovedTip(const wxString& displayName, bool toBlacklist);

private:
    void OnSignatureUpdated(IMsg& answer);
    void OnEndService(IMsg& answer);
    void OnFriendMoved(IMsg& answer);
    void OnFriendDeleted(IMsg& answer);
    void OnLastDevice(IMsg& answer);
    void OnQuickStart(IMsg& answer, bool byShop);
    void OnStarMarkUpdated(IMsg& answer);
    void HandToConversation(IMsg& answer);
    void OnServedInfo(IMsg& answer);
    void OnProductsInfo(IMsg& answer);
    void OnHistoryPageCount(IMsg& answer);
    void OnHistoryPage(IMsg& answer);
    void TellServiceEnd(const wxString& jid, bool ended);

    Parts parts_;
    wxSharedPtr<UserTipDialog> timedTip_;
    std::map<wxString, wxSharedPtr<UserTipDialog>> panelTips_;
};
