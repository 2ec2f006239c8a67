#pragma once

#include <memory>

#include <wx/string.h>

class CloseListBox;
class Message;
class UserInfo;

// What the chat window's helpers ask of the navigation column: the rows of the buyers being
// served and of the work orders, opening a conversation through its row, and the recent, friend and black-list rows following messages
// and answers.
class INavigationColumn
{
public:
    static constexpr unsigned int NoRow = static_cast<unsigned int>(-1);

    virtual ~INavigationColumn() = default;

    virtual CloseListBox* GetServedList() const = 0;
    virtual CloseListBox* GetWorkOrderList() const = 0;
    // The served row of `jid` (exact, case-sensitive), or -1.
    virtual int FindServedRow(const wxString& jid) const = 0;
    // Shows the current page again after its rows changed.
    virtual void ShowPage() = 0;

    // Answers whether the conversation exists or was created; `recentRow` is the recent row it
    // was opened from.
    virtual bool ShowChatDialog(unsigned int recentRow, const wxString& jid, bool bringToFront) = 0;
    bool ShowChatDialog(const wxString& jid, bool bringToFront) { return ShowChatDialog(NoRow, jid, bringToFront); }
    // Opens the conversation as a search hit does, on the conversations page; a named peer is
    // registered first.
    virtual void OpenConversation(const wxString& jid) = 0;
    // The contact the next friend or black-list answer moves.
    virtual void SetPendingContact(const std::shared_ptr<UserInfo>& contact) = 0;

    virtual void InsertRecentContact(const wxString& jid, const std::shared_ptr<UserInfo>& contact) = 0;
    virtual void UpdateRecentContact(const wxString& jid, const Message& message) = 0;
    virtual void UpdateGroupContact(const wxString& jid, const Message& message) = 0;
    virtual void SetRecentUnread(const wxString& jid) = 0;
    virtual void MoveContactToGroup(const wxString& jid, const wxString& group) = 0;
    virtual void RemoveContactFromGroup(const wxString& group) = 0;
    // The star of the served row of `jid`, when it has one.
    virtual void SetConversationStar(const wxString& jid, int star) = 0;
};
