#pragma once

#include <functional>
#include <map>
#include <set>

#include <wx/string.h>

class IConversationList;

// The conversations the merchant serves: the rows of the conversation list with their unread
// counts, and the conversations that have a view open. The list shows what this decides; the
// waiting count on the conversations button always follows the rows, whichever way one goes.
class ConversationRegistry
{
public:
    using BuyerTest = std::function<bool(const wxString& jid)>;

    explicit ConversationRegistry(IConversationList& list);

    // Rows of the conversation list.
    void Insert(const wxString& jid);
    void Remove(const wxString& jid);
    void RemoveAll();
    bool IsListed(const wxString& jid) const;

    // Unread messages: a row counts as waiting while it has any.
    void AddUnread(const wxString& jid, int count);
    void MarkSeen(const wxString& jid);
    int Unread(const wxString& jid) const;
    int WaitingCount() const { return waiting_; }

    // Conversations with an open view; the buyers among them are the served count.
    void Attach(const wxString& jid);
    void Detach(const wxString& jid);
    bool IsAttached(const wxString& jid) const;
    int ServedCount(const BuyerTest& isBuyer) const;

private:
    void SetUnread(std::map<wxString, int>::iterator row, int unread);
    void ShowWaiting(int waiting);

    IConversationList& list_;
    std::map<wxString, int> unread_;
    std::set<wxString> attached_;
    int waiting_ = 0;
};
