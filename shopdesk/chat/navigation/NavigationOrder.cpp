/*
 * Holds the ordering rules for navigation rows as plain functions on values, and wraps the recent
 * and presence rules as callables for the list boxes. Stars outrank time or badge, and larger
 * presence states come first.
 */
#include "chat/navigation/NavigationOrder.h"

#include "UserStatus.h"
#include "chat/model/MessageDequeClientData.h"

namespace
{
void OrderSettleTime(MessageDequeClientData& row, const NavigationOrder::Clock& now)
{
    // The time is stored in the row, so later comparisons in the same sort see one fixed value; a
    // fresh reading each time could make the order contradict itself.
    if (!row.GetTime().IsValid())
        row.SetTime(now());
}
}

bool NavigationOrder::RecentBefore(MessageDequeClientData& left, MessageDequeClientData& right, const Clock& now)
{
    if (left.GetStarState() != right.GetStarState())
        return left.GetStarState() > right.GetStarState();
    OrderSettleTime(left, now);
    OrderSettleTime(right, now);
    // Equal times answer false both ways, as a strict ordering needs.
    return left.GetTime().IsLaterThan(right.GetTime());
}

bool NavigationOrder::PresenceBefore(int leftState, int rightState)
{
    return leftState > rightState;
}

bool NavigationOrder::IsPresent(int state)
{
    // A row's state is its peer's show value: busy and above count as present.
    return state > UserStatus::Away;
}

// Star 1 with badge 0 goes before star 0 with badge 5; badges count only between equal stars.
bool NavigationOrder::ConversationBefore(int leftStar, int leftBadge, int rightStar, int rightBadge)
{
    if (leftStar != rightStar)
        return leftStar > rightStar;
    return leftBadge > rightBadge;
}

VHeightListBox::Comparator NavigationOrder::RecentComparator(Clock now)
{
    return [now = std::move(now)](const std::shared_ptr<VHeightListBoxItemBase>& left,
                                  const std::shared_ptr<VHeightListBoxItemBase>& right) {
        auto* leftRow = dynamic_cast<MessageDequeClientData*>(left->GetData());
        auto* rightRow = dynamic_cast<MessageDequeClientData*>(right->GetData());
        // A row without this kind of data is never placed before another, nor another before it.
        if (!leftRow || !rightRow)
            return false;
        return RecentBefore(*leftRow, *rightRow, now);
    };
}

GroupListBox::Comparator NavigationOrder::PresenceComparator()
{
    return [](const GroupListBoxItemBase& left, const GroupListBoxItemBase& right) {
        return PresenceBefore(left.GetState(), right.GetState());
    };
}

GroupListBox::Predicate NavigationOrder::PresencePartition()
{
    return [](const GroupListBoxItemBase& item) { return IsPresent(item.GetState()); };
}
