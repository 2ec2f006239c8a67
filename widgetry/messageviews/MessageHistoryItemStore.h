#pragma once

#include "MessageItem.h"
#include "RunningHeights.h"

#include <atomic>
#include <climits>
#include <deque>
#include <functional>
#include <memory>

// The entries of one history window in display order (front = top), with the ids handed out
// to them and the running heights of the entries. An entry's height is the one it measured
// last, at whatever width; an entry never measured at the layout width carries an estimate
// until it is measured. The store counts the entries still to measure, so that a long history
// measures only what changed and never walks its entries to find out.
class MessageHistoryItemStore
{
public:
    // No layout width is this one, however narrow the window.
    static constexpr int Unmeasured = INT_MIN;

    struct Entry
    {
        std::shared_ptr<MessageItem> item;
        // The width the height was measured at; Unmeasured until measured, and again after a
        // change of the entry or of the look.
        int width = Unmeasured;
        // Whether the entry has a height of its own, measured at some width or estimated from
        // the measured ones; an entry added before anything was measured has none.
        bool sized = false;
    };
    using Entries = std::deque<Entry>;
    static constexpr long NoId = -1;

    long NextId();
    void Append(std::unique_ptr<MessageItem> item);
    void Prepend(std::unique_ptr<MessageItem> item);

    std::shared_ptr<MessageItem> Find(long id) const;
    // Index of the entry with `id`, or Count() when there is none.
    size_t IndexOf(long id) const;
    std::shared_ptr<MessageItem> FindByUid(const wxString& uid) const;
    // Removes the first entry that `matches`; answers whether one was removed.
    bool RemoveFirst(const std::function<bool(const MessageItem&)>& matches);
    void Clear();
    void SortByTime();

    // Heights. Every entry keeps a height; the layout width decides which are up to date.
    void SetLayoutWidth(int width);
    int LayoutWidth() const { return layoutWidth; }
    bool IsMeasured(size_t index) const { return entries[index].width == layoutWidth; }
    void SetMeasured(size_t index, int width, int height);
    void MarkChanged(size_t index);
    void ForgetHeights();
    size_t UnmeasuredCount() const { return unmeasured; }
    // Gives every entry without a height the mean of the measured heights.
    void EstimateUnsized();
    const RunningHeights& Heights() const { return heights; }
    // How many times an entry was measured, all entries together.
    long long MeasureCount() const { return measuredCount; }

    // The id of the entry appended last while it is still here, else NoId.
    long NewestAppendedId() const { return newestAppended; }
    size_t Count() const { return entries.size(); }
    Entries& All() { return entries; }
    const Entries& All() const { return entries; }

private:
    int Estimate() const;
    void Forget(const Entry& entry);

    // Entries of every kind share it; the first id handed out is 10001.
    std::atomic<long> lastId{10000};
    Entries entries;
    RunningHeights heights;
    long newestAppended = NoId;
    int layoutWidth = 0;
    size_t unmeasured = 0;
    size_t unsized = 0;
    long long measuredSum = 0;
    long long measuredCount = 0;
};
