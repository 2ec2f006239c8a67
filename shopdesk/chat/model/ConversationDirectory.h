#pragma once

#include <functional>
#include <map>
#include <vector>

#include <wx/string.h>

class IConversationList;
class IConversationView;

// The one place that knows each buyer's conversation by its jid: whether it has a row in the
// conversation list and how many of its messages wait unread there, and its view while one is
// open. A conversation may have a view without a row (its service ended) or a row without a
// view (its peer is not known yet). The list shows what this decides; the waiting count on the
// conversations button always follows the rows, whichever way one goes.
class ConversationDirectory
{
public:
    using BuyerTest = std::function<bool(const wxString& jid)>;

    // Badges go nowhere until the list is there, and nowhere once it is gone.
    void ShowOn(IConversationList* list) { list_ = list; }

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

    // The open view of a conversation; the buyers among the open ones are the served count.
    void Open(const wxString& jid, IConversationView& view);
    void Close(const wxString& jid);
    // None while no view of `jid` is open.
    IConversationView* ViewOf(const wxString& jid) const;
    // The jids with an open view, in order; a snapshot, so that a view may open or close
    // conversations while the caller walks it.
    std::vector<wxString> OpenJids() const;
    int ServedCount(const BuyerTest& isBuyer) const;

private:
    struct Conversation
    {
        bool listed = false;
        int unread = 0;
        IConversationView* view = nullptr;
    };
    using Entry = std::map<wxString, Conversation>::iterator;

    Conversation* Find(const wxString& jid);
    const Conversation* Find(const wxString& jid) const;
    Conversation* FindListed(const wxString& jid);
    // A conversation neither listed nor open is forgotten.
    void ForgetIfGone(Entry entry);
    void SetUnread(const wxString& jid, Conversation& conversation, int unread);
    void ShowWaiting(int waiting);

    IConversationList* list_ = nullptr;
    std::map<wxString, Conversation> conversations_;
    int waiting_ = 0;
};
