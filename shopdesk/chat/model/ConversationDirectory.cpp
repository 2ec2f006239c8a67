#include "chat/model/ConversationDirectory.h"

#include <algorithm>

#include "chat/model/IConversationList.h"

ConversationDirectory::Conversation* ConversationDirectory::Find(const wxString& jid)
{
    const auto found = conversations_.find(jid);
    return found == conversations_.end() ? nullptr : &found->second;
}

const ConversationDirectory::Conversation* ConversationDirectory::Find(const wxString& jid) const
{
    const auto found = conversations_.find(jid);
    return found == conversations_.end() ? nullptr : &found->second;
}

ConversationDirectory::Conversation* ConversationDirectory::FindListed(const wxString& jid)
{
    Conversation* conversation = Find(jid);
    return conversation && conversation->listed ? conversation : nullptr;
}

void ConversationDirectory::ForgetIfGone(Entry entry)
{
    if (!entry->second.listed && !entry->second.view)
        conversations_.erase(entry);
}

// ---- rows ----

void ConversationDirectory::Insert(const wxString& jid)
{
    conversations_[jid].listed = true;
}

void ConversationDirectory::Remove(const wxString& jid)
{
    const auto entry = conversations_.find(jid);
    if (entry == conversations_.end() || !entry->second.listed)
        return;
    const bool wasWaiting = entry->second.unread > 0;
    entry->second.listed = false;
    entry->second.unread = 0;
    ForgetIfGone(entry);
    if (wasWaiting)
        ShowWaiting(waiting_ - 1);
}

void ConversationDirectory::RemoveAll()
{
    for (auto entry = conversations_.begin(); entry != conversations_.end();)
    {
        entry->second.listed = false;
        entry->second.unread = 0;
        entry = entry->second.view ? std::next(entry) : conversations_.erase(entry);
    }
    ShowWaiting(0);
}

bool ConversationDirectory::IsListed(const wxString& jid) const
{
    const Conversation* conversation = Find(jid);
    return conversation && conversation->listed;
}

// ---- unread ----

void ConversationDirectory::AddUnread(const wxString& jid, int count)
{
    Conversation* conversation = FindListed(jid);
    if (conversation && count > 0)
        SetUnread(jid, *conversation, conversation->unread + count);
}

void ConversationDirectory::MarkSeen(const wxString& jid)
{
    Conversation* conversation = FindListed(jid);
    if (conversation && conversation->unread > 0)
        SetUnread(jid, *conversation, 0);
}

int ConversationDirectory::Unread(const wxString& jid) const
{
    const Conversation* conversation = Find(jid);
    return conversation ? conversation->unread : 0;
}

void ConversationDirectory::SetUnread(const wxString& jid, Conversation& conversation, int unread)
{
    const int waitingChange = (unread > 0 ? 1 : 0) - (conversation.unread > 0 ? 1 : 0);
    conversation.unread = unread;
    if (list_)
        list_->ShowRowBadge(jid, unread);
    ShowWaiting(waiting_ + waitingChange);
}

void ConversationDirectory::ShowWaiting(int waiting)
{
    waiting_ = waiting;
    if (list_)
        list_->ShowWaitingCount(waiting_);
}

// ---- views ----

void ConversationDirectory::Open(const wxString& jid, IConversationView& view)
{
    conversations_[jid].view = &view;
}

void ConversationDirectory::Close(const wxString& jid)
{
    const auto entry = conversations_.find(jid);
    if (entry == conversations_.end())
        return;
    entry->second.view = nullptr;
    ForgetIfGone(entry);
}

IConversationView* ConversationDirectory::ViewOf(const wxString& jid) const
{
    const Conversation* conversation = Find(jid);
    return conversation ? conversation->view : nullptr;
}

std::vector<wxString> ConversationDirectory::OpenJids() const
{
    std::vector<wxString> open;
    for (const auto& [jid, conversation] : conversations_)
        if (conversation.view)
            open.push_back(jid);
    return open;
}

int ConversationDirectory::ServedCount(const BuyerTest& isBuyer) const
{
    return static_cast<int>(std::count_if(conversations_.begin(), conversations_.end(), [&](const auto& entry) {
        return entry.second.view && isBuyer(entry.first);
    }));
}
