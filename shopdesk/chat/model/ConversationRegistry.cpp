#include "chat/model/ConversationRegistry.h"

#include <algorithm>

#include "chat/model/IConversationList.h"

ConversationRegistry::ConversationRegistry(IConversationList& list)
    : list_(list)
{
}

void ConversationRegistry::Insert(const wxString& jid)
{
    unread_.emplace(jid, 0);
}

void ConversationRegistry::Remove(const wxString& jid)
{
    const auto row = unread_.find(jid);
    if (row == unread_.end())
        return;
    const bool wasWaiting = row->second > 0;
    unread_.erase(row);
    if (wasWaiting)
        ShowWaiting(waiting_ - 1);
}

void ConversationRegistry::RemoveAll()
{
    unread_.clear();
    ShowWaiting(0);
}

bool ConversationRegistry::IsListed(const wxString& jid) const
{
    return unread_.count(jid) > 0;
}

void ConversationRegistry::AddUnread(const wxString& jid, int count)
{
    const auto row = unread_.find(jid);
    if (row != unread_.end() && count > 0)
        SetUnread(row, row->second + count);
}

void ConversationRegistry::MarkSeen(const wxString& jid)
{
    const auto row = unread_.find(jid);
    if (row != unread_.end() && row->second > 0)
        SetUnread(row, 0);
}

int ConversationRegistry::Unread(const wxString& jid) const
{
    const auto row = unread_.find(jid);
    return row == unread_.end() ? 0 : row->second;
}

void ConversationRegistry::Attach(const wxString& jid)
{
    attached_.insert(jid);
}

void ConversationRegistry::Detach(const wxString& jid)
{
    attached_.erase(jid);
}

bool ConversationRegistry::IsAttached(const wxString& jid) const
{
    return attached_.count(jid) > 0;
}

int ConversationRegistry::ServedCount(const BuyerTest& isBuyer) const
{
    return static_cast<int>(std::count_if(attached_.begin(), attached_.end(), isBuyer));
}

void ConversationRegistry::SetUnread(std::map<wxString, int>::iterator row, int unread)
{
    const int waitingChange = (unread > 0 ? 1 : 0) - (row->second > 0 ? 1 : 0);
    row->second = unread;
    list_.ShowRowBadge(row->first, unread);
    ShowWaiting(waiting_ + waitingChange);
}

void ConversationRegistry::ShowWaiting(int waiting)
{
    waiting_ = waiting;
    list_.ShowWaitingCount(waiting_);
}
