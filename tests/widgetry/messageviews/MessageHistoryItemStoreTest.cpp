/*
 * A store is driven through fixed and random changes, and its running totals are then compared
 * with totals recounted from its entries. The first test checks after the opening appends, the
 * first measurements, each random change, the sort and the clearing, so a slip in bookkeeping
 * shows at the step that caused it. The second test follows four entries by hand from measured
 * heights to estimates and back.
 */
#include "MessageHistoryItemStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace
{
const wxDateTime StoreTestTime(14, wxDateTime::Dec, 2026, 9, 0, 0);

std::unique_ptr<MessageItem> StoreTestItem(MessageHistoryItemStore& store, int minute)
{
    return std::make_unique<MessageItem>(store.NextId(), MessageItem::CHAT_MESSAGE,
                                         StoreTestTime + wxTimeSpan::Minutes(minute), 1, "buyer");
}

// What the store's counts must say, found by walking its entries.
void ExpectCountsOfAWalk(const MessageHistoryItemStore& store, const char* after)
{
    const auto& entries = store.All();
    const auto unmeasured = std::count_if(entries.begin(), entries.end(), [&](const auto& entry) {
        // An entry counts as measured only while the width it was measured at equals the current
        // layout width.
        return entry.width != store.LayoutWidth();
    });
    EXPECT_EQ(store.UnmeasuredCount(), static_cast<size_t>(unmeasured)) << after;
    ASSERT_EQ(store.Heights().Count(), entries.size()) << after;
}
} // namespace

// The store counts the entries still to measure instead of walking them; every change must keep
// that count and the running heights in step with the entries.
TEST(MessageHistoryItemStoreTest, CountsAndHeightsFollowEveryChange)
{
    MessageHistoryItemStore store;
    // The fixed seed makes a failing run repeat with the same changes.
    std::mt19937 random(53);
    for (int i = 0; i < 6; ++i)
        store.Append(StoreTestItem(store, i));
    ExpectCountsOfAWalk(store, "appends before any layout");
    store.SetLayoutWidth(300);
    for (size_t i = 0; i < store.Count(); i += 2)
        store.SetMeasured(i, 300, 40 + static_cast<int>(i));
    ExpectCountsOfAWalk(store, "half measured");

    for (int step = 0; step < 200; ++step)
    {
        const int change = static_cast<int>(random() % 8);
        // The empty store is handled apart, as a remainder by zero is undefined. Changes 2 to 5
        // then fall through to the last branch.
        const size_t at = store.Count() == 0 ? 0 : random() % store.Count();
        if (change == 0)
            store.Append(StoreTestItem(store, step));
        else if (change == 1)
            store.Prepend(StoreTestItem(store, -step));
        else if (change == 2 && store.Count() > 0)
            store.MarkChanged(at);
        else if (change == 3 && store.Count() > 0)
        {
            const long id = store.All()[at].item->GetId();
            EXPECT_TRUE(store.RemoveFirst([id](const MessageItem& item) { return item.GetId() == id; }));
        }
        else if (change == 4 && store.Count() > 0)
            store.SetMeasured(at, store.LayoutWidth(), 20 + static_cast<int>(random() % 50));
        else if (change == 5 && store.Count() > 0)
            store.SetMeasured(at, store.LayoutWidth() + 10, 30);
        else if (change == 6)
            store.SetLayoutWidth(random() % 2 == 0 ? 300 : 280);
        else
            store.EstimateUnsized();
        ExpectCountsOfAWalk(store, "a random change");
    }

    store.SortByTime();
    ExpectCountsOfAWalk(store, "sorting");
    const auto& entries = store.All();
    // Entries with equal times may stand in either order, since neither is earlier than the other.
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.item->GetDateTime().IsEarlierThan(b.item->GetDateTime());
    }));
    store.ForgetHeights();
    EXPECT_EQ(store.UnmeasuredCount(), store.Count());
    store.Clear();
    ExpectCountsOfAWalk(store, "clearing");
    EXPECT_EQ(store.Heights().Total(), 0);
}

// Entries added before anything was measured get the mean of what was measured later; those
// added afterwards get it at once; a height measured replaces the estimate.
TEST(MessageHistoryItemStoreTest, EntriesWithoutAHeightGetTheMeanOfTheMeasuredOnes)
{
    MessageHistoryItemStore store;
    for (int i = 0; i < 4; ++i)
        store.Append(StoreTestItem(store, i));
    store.SetLayoutWidth(300);
    store.SetMeasured(2, 300, 30);
    store.SetMeasured(3, 300, 50);
    EXPECT_EQ(store.Heights().Total(), 80) << "no estimate yet";
    store.EstimateUnsized();
    // The mean of 30 and 50 is 40, given to entries 0 and 1: 80 + 2 * 40 = 160.
    EXPECT_EQ(store.Heights().Total(), 160);
    store.Append(StoreTestItem(store, 9));
    EXPECT_EQ(store.Heights().HeightAt(4), 40);
    store.SetMeasured(4, 300, 12);
    // The estimate of 40 brought the total to 200; replacing it by 12 leaves 172.
    EXPECT_EQ(store.Heights().Total(), 172);
    // Entries 0 and 1 hold only estimates, which do not count as measured.
    EXPECT_EQ(store.UnmeasuredCount(), 2u);
}
