#pragma once

#include "MessageItem.h"

#include <atomic>
#include <deque>
#include <functional>
#include <memory>

// The entries of one history window in display order (front = top), with the ids handed out
// to them. Each entry keeps the height it measured last and the width it was measured at: a
// long history then measures only what changed, and a paint steps over the entries above the
// view without laying them out again.
class MessageHistoryItemStore
{
public:
    struct Entry
    {
        std::shared_ptr<MessageItem> item;
        // -1 until measured, and again after a change of the entry or of the look.
        int height = -1;
        int width = -1;
        // Whether the last paint drew the entry, kept here as well so that a paint over a long
        // history touches only the entries it draws or stops drawing.
        bool drawn = false;

        bool IsMeasuredAt(int w) const { return height >= 0 && width == w; }
    };
    using Entries = std::deque<Entry>;
    static constexpr long NoId = -1;

    long NextId();
    void Append(std::unique_ptr<MessageItem> item);
    void Prepend(std::unique_ptr<MessageItem> item);

    std::shared_ptr<MessageItem> Find(long id) const;
    Entry* FindEntry(long id);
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
