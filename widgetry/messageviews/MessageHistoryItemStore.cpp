#include "MessageHistoryItemStore.h"

#include <algorithm>

long MessageHistoryItemStore::NextId()
{
    return ++lastId;
}

void MessageHistoryItemStore::Append(std::unique_ptr<MessageItem> item)
{
    newestAppended = item->GetId();
    entries.push_back(Entry{std::shared_ptr<MessageItem>(std::move(item))});
}

void MessageHistoryItemStore::Prepend(std::unique_ptr<MessageItem> item)
{
    entries.push_front(Entry{std::shared_ptr<MessageItem>(std::move(item))});
}

std::shared_ptr<MessageItem> MessageHistoryItemStore::Find(long id) const
{
    const Entry* entry = const_cast<MessageHistoryItemStore*>(this)->FindEntry(id);
    return entry ? entry->item : nullptr;
}

MessageHistoryItemStore::Entry* MessageHistoryItemStore::FindEntry(long id)
{
    // Ids are unique; the entries being filled are nearly always the newest, at the bottom.
    const auto found = std::find_if(entries.rbegin(), entries.rend(),
                                    [id](const Entry& entry) { return entry.item->GetId() == id; });
    return found == entries.rend() ? nullptr : &*found;
}

std::shared_ptr<MessageItem> MessageHistoryItemStore::FindByUid(const wxString& uid) const
{
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&uid](const Entry& entry) { return entry.item->GetMessageUid() == uid; });
    return found == entries.end() ? nullptr : found->item;
}

bool MessageHistoryItemStore::RemoveFirst(const std::function<bool(const MessageItem&)>& matches)
{
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&matches](const Entry& entry) { return matches(*entry.item); });
    if (found == entries.end())
        return false;
    if (found->item->GetId() == newestAppended)
        newestAppended = NoId;
    entries.erase(found);
    return true;
}

void MessageHistoryItemStore::Clear()
{
    entries.clear();
    newestAppended = NoId;
}

void MessageHistoryItemStore::SortByTime()
{
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.item->GetDateTime().IsEarlierThan(b.item->GetDateTime());
    });
}

void MessageHistoryItemStore::ForgetHeights()
{
    for (Entry& entry : entries)
        entry.height = -1;
}
