#pragma once

#include <functional>

#include <wx/datetime.h>

#include "GroupListBox.h"
#include "VHeightListBox.h"

class MessageDequeClientData;

// How the navigation lists order and count their rows. Each list keeps rows that compare
// equal in their order, so these only say which row goes first.
class NavigationOrder
{
public:
    using Clock = std::function<wxDateTime()>;

    // Recent contacts: starred first, then the latest chat first. A row without a time takes
    // the clock's time at its first comparison and keeps it, as if it had just been written to.
    static bool RecentBefore(MessageDequeClientData& left, MessageDequeClientData& right, const Clock& now);
    // Friends and team members: the livelier presence first (online, busy, away, offline).
    static bool PresenceBefore(int leftState, int rightState);
    // Present means online or busy: away counts as absent.
    static bool IsPresent(int state);
    // Conversations: starred first, then those with more unread messages.
    static bool ConversationBefore(int leftStar, int leftBadge, int rightStar, int rightBadge);

    static VHeightListBox::Comparator RecentComparator(Clock now);
    static GroupListBox::Comparator PresenceComparator();
    static GroupListBox::Predicate PresencePartition();
};
