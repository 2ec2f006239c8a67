#pragma once

#include "MessageItem.h"

#include <atomic>
#include <deque>
#include <functional>
#include <memory>

// The entries of one history window in display order (front = top), with the ids handed out
// to them. Each entry keeps the height it measured last, so that a paint can step over the
// entries above the view without laying them out again.
class MessageHistoryItemStore
{
public:
    struct Entry
    {
        std::shared_ptr<MessageItem> item;
        // -1 until measured.
        int height = -1;
    };
    using Entries = std::deque<Entry>;
    static constexpr long NoId = -1;

    long NextId();
    void Append(std::unique_ptr<MessageItem> item);
    void Prepend(std::unique_ptr<MessageItem> item);

    std::shared_ptr<MessageItem> Find(long id) const;
    std::shared_ptr<MessageItem> FindByUid(const wxString& uid) const;
    // Removes the first entry that `matches`; answers whether one was removed.
    bool RemoveFirst(const std::function<bool(const MessageItem&)>& matches);
    void Clear();
    void SortByTime();
    void ForgetHeights();

    // The id of the entry appended last while it is still here, else NoId.
    long NewestAppendedId() const { return newestAppended; }
    size_t Count() const { return entries.size(); }
    Entries& All() { return entries; }
    const Entries& All() const { return entries; }

private:
    // Entries of every kind share it; the first id handed out is 10001.
    std::atomic<long> lastId{10000};
    Entries entries;
    long newestAppended = NoId;
};
