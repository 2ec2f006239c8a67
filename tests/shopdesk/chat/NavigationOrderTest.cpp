// How the navigation lists order their rows: recent contacts, friends and team members by
// presence, and the conversations.
#include <gtest/gtest.h>

#include "chat/model/MessageDequeClientData.h"
#include "chat/navigation/NavigationOrder.h"

namespace
{
wxDateTime OrderAt(int hour)
{
    return wxDateTime(14, wxDateTime::Dec, 2026, hour, 0, 0);
}

struct RecentCase
{
    const char* name;
    int leftStar;
    wxDateTime leftTime;
    int rightStar;
    wxDateTime rightTime;
    bool leftFirst;
};
}

TEST(NavigationOrder, RecentRowsGoStarredFirstThenNewestFirst)
{
    const wxDateTime unset;
    const RecentCase cases[] = {
        {"a star beats a newer row", 1, OrderAt(8), 0, OrderAt(20), true},
        {"no star loses to an older starred row", 0, OrderAt(20), 1, OrderAt(8), false},
        {"equal stars: newer first", 0, OrderAt(20), 0, OrderAt(8), true},
        {"equal stars: older after", 1, OrderAt(8), 1, OrderAt(20), false},
        {"equal times keep their order", 0, OrderAt(8), 0, OrderAt(8), false},
        {"an unset time counts as now", 0, unset, 0, OrderAt(22), true},
        {"against an unset time a past one loses", 0, OrderAt(22), 0, unset, false},
    };
    const auto now = [] { return OrderAt(23); };
    for (const RecentCase& c : cases)
    {
        MessageDequeClientData left("left@im.korvex.test");
        MessageDequeClientData right("right@im.korvex.test");
        left.SetStarState(c.leftStar);
        left.SetTime(c.leftTime);
        right.SetStarState(c.rightStar);
        right.SetTime(c.rightTime);
        EXPECT_EQ(NavigationOrder::RecentBefore(left, right, now), c.leftFirst) << c.name;
    }
}

TEST(NavigationOrder, AnUnsetTimeTakesTheFirstComparisonsClockAndKeepsIt)
{
    MessageDequeClientData unset("a@im.korvex.test");
    unset.SetTime(wxDateTime());
    MessageDequeClientData other("b@im.korvex.test");
    other.SetTime(OrderAt(10));
    int asked = 0;
    const auto clock = [&asked] {
        ++asked;
        return OrderAt(12 + asked);
    };
    EXPECT_TRUE(NavigationOrder::RecentBefore(unset, other, clock));
    EXPECT_EQ(unset.GetTime(), OrderAt(13));
    EXPECT_TRUE(NavigationOrder::RecentBefore(unset, other, clock));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(unset.GetTime(), OrderAt(13));
}

TEST(NavigationOrder, PresenceSortsOnlineBusyAwayOfflineAndAwayIsNotPresent)
{
    // States in the order the lists must show them.
    const int shown[] = {6, 5, 4, 3, 2, 1, 0};
    for (size_t first = 0; first < std::size(shown); ++first)
        for (size_t second = first + 1; second < std::size(shown); ++second)
        {
            EXPECT_TRUE(NavigationOrder::PresenceBefore(shown[first], shown[second]))
                << shown[first] << " before " << shown[second];
            EXPECT_FALSE(NavigationOrder::PresenceBefore(shown[second], shown[first]));
        }
    EXPECT_FALSE(NavigationOrder::PresenceBefore(4, 4));
    const struct
    {
        int state;
        bool present;
    } presence[] = {{0, false}, {1, false}, {2, false}, {3, false}, {4, true}, {5, true}, {6, true}};
    for (const auto& p : presence)
        EXPECT_EQ(NavigationOrder::IsPresent(p.state), p.present) << p.state;
}

TEST(NavigationOrder, ConversationsGoStarredFirstThenByMoreUnreadMessages)
{
    const struct
    {
        int leftStar, leftBadge, rightStar, rightBadge;
        bool leftFirst;
    } cases[] = {
        {1, 0, 0, 9, true},
        {0, 9, 1, 0, false},
        {0, 3, 0, 1, true},
        {0, 1, 0, 3, false},
        {1, 2, 1, 2, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NavigationOrder::ConversationBefore(c.leftStar, c.leftBadge, c.rightStar, c.rightBadge), c.leftFirst)
            << c.leftStar << "/" << c.leftBadge << " vs " << c.rightStar << "/" << c.rightBadge;
}
