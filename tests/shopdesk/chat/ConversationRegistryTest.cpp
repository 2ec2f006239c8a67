// The conversations the merchant serves: unread badges, the waiting count on the conversations
// button and the served count, driven without a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/model/ConversationRegistry.h"
#include "chat/model/IConversationList.h"

namespace
{
const wxString Buyer = "buyer@im.test";
const wxString BuyerTwo = "buyer-two@im.test";
const wxString Colleague = "colleague@im.test";

// Records what the list was told, in order.
class RecordingList : public IConversationList
{
public:
    void ShowRowBadge(const wxString& jid, int unread) override
    {
        said.push_back("badge " + jid.ToStdString() + " " + std::to_string(unread));
    }
    void ShowWaitingCount(int conversations) override
    {
        said.push_back("waiting " + std::to_string(conversations));
        waiting = conversations;
    }

    std::vector<std::string> said;
    int waiting = 0;
};

using Step = std::function<void(ConversationRegistry&)>;

struct WaitingCase
{
    const char* name;
    std::vector<Step> steps;
    int waiting;
    int buyerUnread;
};
}

TEST(ConversationRegistry, TheWaitingCountFollowsTheRowsWithUnreadMessagesWhicheverWayTheyGo)
{
    const auto add = [](const wxString& jid, int count) { return [=](ConversationRegistry& r) { r.AddUnread(jid, count); }; };
    const auto seen = [](const wxString& jid) { return [=](ConversationRegistry& r) { r.MarkSeen(jid); }; };
    const auto remove = [](const wxString& jid) { return [=](ConversationRegistry& r) { r.Remove(jid); }; };
    const auto insert = [](const wxString& jid) { return [=](ConversationRegistry& r) { r.Insert(jid); }; };
    const WaitingCase cases[] = {
        {"unread messages add up on one row", {add(Buyer, 2), add(Buyer, 3)}, 1, 5},
        {"two rows with unread wait", {add(Buyer, 1), add(BuyerTwo, 120)}, 2, 1},
        {"nothing unread adds nothing", {add(Buyer, 0)}, 0, 0},
        {"a seen row stops waiting", {add(Buyer, 3), add(BuyerTwo, 1), seen(Buyer)}, 1, 0},
        {"a message for no row counts nowhere", {add(Colleague, 4)}, 0, 0},
        {"a removed waiting row stops counting", {add(Buyer, 2), add(BuyerTwo, 1), remove(Buyer)}, 1, 0},
        {"removing a row without unread leaves the count", {add(BuyerTwo, 1), remove(Buyer)}, 1, 0},
        {"a reopened row starts unread-free", {add(Buyer, 2), remove(Buyer), insert(Buyer)}, 0, 0},
        {"inserting an open row keeps its unread", {add(Buyer, 2), insert(Buyer)}, 1, 2},
        {"removing all rows clears the count", {add(Buyer, 2), add(BuyerTwo, 1), [](ConversationRegistry& r) { r.RemoveAll(); }}, 0, 0},
    };
    for (const WaitingCase& c : cases)
    {
        RecordingList list;
        ConversationRegistry registry(list);
        registry.Insert(Buyer);
        registry.Insert(BuyerTwo);
        for (const Step& step : c.steps)
            step(registry);
        EXPECT_EQ(registry.WaitingCount(), c.waiting) << c.name;
        EXPECT_EQ(list.waiting, c.waiting) << c.name;
        EXPECT_EQ(registry.Unread(Buyer), c.buyerUnread) << c.name;
    }
}

TEST(ConversationRegistry, TheListHearsOfABadgeOnlyWhenItChanges)
{
    RecordingList list;
    ConversationRegistry registry(list);
    registry.Insert(Buyer);
    registry.MarkSeen(Buyer);
    registry.AddUnread(Buyer, 2);
    registry.AddUnread(Buyer, 1);
    registry.MarkSeen(Buyer);
    registry.MarkSeen(Buyer);
    registry.MarkSeen(Colleague);
    EXPECT_EQ(list.said, (std::vector<std::string>{"badge buyer@im.test 2", "waiting 1", "badge buyer@im.test 3",
                                                   "waiting 1", "badge buyer@im.test 0", "waiting 0"}));
}

TEST(ConversationRegistry, TheServedCountCountsTheBuyersWithAnOpenViewListedOrNot)
{
    RecordingList list;
    ConversationRegistry registry(list);
    const auto isBuyer = [](const wxString& jid) { return jid != Colleague; };
    for (const wxString& jid : {Buyer, BuyerTwo, Colleague})
        registry.Attach(jid);
    // A conversation closed to the work orders keeps its view.
    registry.Insert(Buyer);
    registry.Remove(Buyer);
    EXPECT_EQ(registry.ServedCount(isBuyer), 2);
    registry.Detach(BuyerTwo);
    registry.Detach(BuyerTwo);
    EXPECT_EQ(registry.ServedCount(isBuyer), 1);
    EXPECT_TRUE(registry.IsAttached(Buyer));
    EXPECT_FALSE(registry.IsListed(Buyer));
}
