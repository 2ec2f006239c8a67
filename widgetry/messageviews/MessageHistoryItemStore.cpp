/*
 * Keeps the history's entries and their heights in step: position i in one is position i in the
 * other. Adding, removing and sorting change both together and adjust the counters of entries
 * still to measure. The window sets the layout width first and then reports heights through
 * SetMeasured; a changed entry loses its width but keeps its old height until then. The sum and
 * count of those measurements give the estimate for entries not measured yet.
 */
#include "MessageHistoryItemStore.h"

#include <algorithm>
#include <numeric>

long MessageHistoryItemStore::NextId()
{
    return ++lastId;
}

int MessageHistoryItemStore::Estimate() const
{
    // An integer mean, so 100 and 101 give 100. An entry measured twice counts twice, and removed
    // entries stay in the sum.
    return measuredCount == 0 ? 0 : static_cast<int>(measuredSum / measuredCount);
}

void MessageHistoryItemStore::Append(std::unique_ptr<MessageItem> item)
{
    // Read before the move below empties `item`.
    newestAppended = item->GetId();
    entries.push_back(Entry{std::shared_ptr<MessageItem>(std::move(item)), Unmeasured, measuredCount > 0});
    heights.PushBack(Estimate());
    ++unmeasured;
    unsized += entries.back().sized ? 0 : 1;
}

void MessageHistoryItemStore::Prepend(std::unique_ptr<MessageItem> item)
{
    entries.push_front(Entry{std::shared_ptr<MessageItem>(std::move(item)), Unmeasured, measuredCount > 0});
    heights.PushFront(Estimate());
    ++unmeasured;
    unsized += entries.front().sized ? 0 : 1;
}

std::shared_ptr<MessageItem> MessageHistoryItemStore::Find(long id) const
{
    const size_t index = IndexOf(id);
    return index == entries.size() ? nullptr : entries[index].item;
}

size_t MessageHistoryItemStore::IndexOf(long id) const
{
    // Ids are unique; the entries being filled are nearly always the newest, at the bottom.
    const auto found = std::find_if(entries.rbegin(), entries.rend(),
                                    [id](const Entry& entry) { return entry.item->GetId() == id; });
    // The distance to the reverse end, less one, is the forward index: for the middle one of three
    // entries it is 2 - 1 = 1.
    return found == entries.rend() ? entries.size() : static_cast<size_t>(entries.rend() - found) - 1;
}

std::shared_ptr<MessageItem> MessageHistoryItemStore::FindByUid(const wxString& uid) const
{
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&uid](const Entry& entry) { return entry.item->GetMessageUid() == uid; });
    return found == entries.end() ? nullptr : found->item;
}

void MessageHistoryItemStore::Forget(const Entry& entry)
{
    // Takes back only what this entry had added to the counters, so it has to run before the entry
    // is erased.
    if (entry.width != layoutWidth)
        --unmeasured;
    if (!entry.sized)
        --unsized;
}

bool MessageHistoryItemStore::RemoveFirst(const std::function<bool(const MessageItem&)>& matches)
{
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&matches](const Entry& entry) { return matches(*entry.item); });
    if (found == entries.end())
        return false;
    if (found->item->GetId() == newestAppended)
        newestAppended = NoId;
    Forget(*found);
    // The index is worked out while `found` is still valid; the erase below ends that.
    heights.Erase(static_cast<size_t>(found - entries.begin()));
    entries.erase(found);
    return true;
}

void MessageHistoryItemStore::Clear()
{
    // The measuring sums and the layout width are kept, so a refilled history starts with
    // estimates from the old one.
    entries.clear();
    heights.Clear();
    newestAppended = NoId;
    unmeasured = 0;
    unsized = 0;
}

void MessageHistoryItemStore::SortByTime()
{
    std::vector<size_t> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    // Only indexes are sorted, so that each height can still be looked up at its old place. The
    // stable sort keeps entries of equal time in their order.
    std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
        return entries[a].item->GetDateTime().IsEarlierThan(entries[b].item->GetDateTime());
    });
    Entries sorted;
    std::vector<int> sortedHeights;
    sortedHeights.reserve(order.size());
    for (const size_t index : order)
    {
        sorted.push_back(std::move(entries[index]));
        sortedHeights.push_back(heights.HeightAt(index));
    }
    entries = std::move(sorted);
    heights.Assign(std::move(sortedHeights));
}

void MessageHistoryItemStore::SetLayoutWidth(int width)
{
    if (width == layoutWidth)
        return;
    layoutWidth = width;
    // Entries last measured at this very width count as up to date again without being measured.
    unmeasured = static_cast<size_t>(
        std::count_if(entries.begin(), entries.end(), [width](const Entry& entry) { return entry.width != width; }));
}

void MessageHistoryItemStore::SetMeasured(size_t index, int width, int height)
{
    Entry& entry = entries[index];
    // Taken before the width is overwritten, or the counter below could not tell what changed.
    const bool wasMeasured = entry.width == layoutWidth;
    entry.width = width;
    if (!entry.sized)
    {
        entry.sized = true;
        --unsized;
    }
    if (wasMeasured && width != layoutWidth)
        ++unmeasured;
    else if (!wasMeasured && width == layoutWidth)
        --unmeasured;
    heights.Set(index, height);
    measuredSum += height;
    ++measuredCount;
}

void MessageHistoryItemStore::MarkChanged(size_t index)
{
    Entry& entry = entries[index];
    // An entry already waiting is not counted twice.
    if (entry.width == layoutWidth)
        ++unmeasured;
    entry.width = Unmeasured;
}

void MessageHistoryItemStore::ForgetHeights()
{
    for (Entry& entry : entries)
        entry.width = Unmeasured;
    unmeasured = entries.size();
}

void MessageHistoryItemStore::EstimateUnsized()
{
    if (unsized == 0)
        return;
    const int estimate = Estimate();
    // Set one by one, the many estimates of a freshly loaded history would each update the
    // running sums; given all at once, the sums are rebuilt once.
    std::vector<int> estimated;
    estimated.reserve(entries.size());
    for (size_t index = 0; index < entries.size(); ++index)
    {
        estimated.push_back(entries[index].sized ? heights.HeightAt(index) : estimate);
        entries[index].sized = true;
    }
    heights.Assign(std::move(estimated));
    unsized = 0;
}
