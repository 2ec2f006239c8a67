// The conversations the merchant serves, each by its jid: unread badges, the waiting count on the
// conversations button, the open views and the served count, driven without a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/model/ConversationDirectory.h"
#include "chat/model/IConversationList.h"
#include "NullConversationView.h"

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

using Step = std::function<void(ConversationDirectory&)>;

struct WaitingCase
{
    const char* name;
    std::vector<Step> steps;
    int waiting;
    int buyerUnread;
};
}

TEST(ConversationDirectory, TheWaitingCountFollowsTheRowsWithUnreadMessagesWhicheverWayTheyGo)
{
    const auto add = [](const wxString& jid, int count) { return [=](ConversationDirectory& r) { r.AddUnread(jid, count); }; };
    const auto seen = [](const wxString& jid) { return [=](ConversationDirectory& r) { r.MarkSeen(jid); }; };
    const auto remove = [](const wxString& jid) { return [=](ConversationDirectory& r) { r.Remove(jid); }; };
    const auto insert = [](const wxString& jid) { return [=](ConversationDirectory& r) { r.Insert(jid); }; };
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
        {"removing all rows clears the count", {add(Buyer, 2), add(BuyerTwo, 1), [](ConversationDirectory& r) { r.RemoveAll(); }}, 0, 0},
    };
    for (const WaitingCase& c : cases)
    {
        RecordingList list;
        ConversationDirectory directory;
        directory.ShowOn(&list);
        directory.Insert(Buyer);
        directory.Insert(BuyerTwo);
        for (const Step& step : c.steps)
            step(directory);
        EXPECT_EQ(directory.WaitingCount(), c.waiting) << c.name;
        EXPECT_EQ(list.waiting, c.waiting) << c.name;
        EXPECT_EQ(directory.Unread(Buyer), c.buyerUnread) << c.name;
    }
}

TEST(ConversationDirectory, TheListHearsOfABadgeOnlyWhenItChanges)
{
    RecordingList list;
    ConversationDirectory directory;
    directory.ShowOn(&list);
    directory.Insert(Buyer);
    directory.MarkSeen(Buyer);
    directory.AddUnread(Buyer, 2);
    directory.AddUnread(Buyer, 1);
    directory.MarkSeen(Buyer);
    directory.MarkSeen(Buyer);
    directory.MarkSeen(Colleague);
    EXPECT_EQ(list.said, (std::vector<std::string>{"badge buyer@im.test 2", "waiting 1", "badge buyer@im.test 3",
                                                   "waiting 1", "badge buyer@im.test 0", "waiting 0"}));
}

TEST(ConversationDirectory, EachJidReachesItsOwnViewWhetherItsRowComesOrGoes)
{
    RecordingList list;
    ConversationDirectory directory;
    directory.ShowOn(&list);
    NullConversationView buyerView;
    NullConversationView otherView;
    directory.Open(Buyer, buyerView);
    directory.Open(BuyerTwo, otherView);
    directory.Insert(Buyer);
    directory.AddUnread(Buyer, 2);
    // A conversation closed to the work orders loses its row and its unread, not its view.
    directory.Remove(Buyer);
    EXPECT_EQ(directory.ViewOf(Buyer), &buyerView);
    EXPECT_EQ(directory.Unread(Buyer), 0);
    EXPECT_EQ(directory.ViewOf(BuyerTwo), &otherView);
    EXPECT_EQ(directory.ViewOf(Colleague), nullptr);
    // Reopened, its row starts unread-free under the same view.
    directory.Insert(Buyer);
    EXPECT_EQ(directory.Unread(Buyer), 0);
    EXPECT_EQ(directory.ViewOf(Buyer), &buyerView);
    // A closed view leaves its row counting.
    directory.Insert(BuyerTwo);
    directory.AddUnread(BuyerTwo, 4);
    directory.Close(BuyerTwo);
    EXPECT_EQ(directory.ViewOf(BuyerTwo), nullptr);
    EXPECT_EQ(directory.Unread(BuyerTwo), 4);
    EXPECT_EQ(directory.WaitingCount(), 1);
    EXPECT_EQ(directory.OpenJids(), std::vector<wxString>{Buyer});
    // A reset of the rows keeps the open views.
    directory.RemoveAll();
    EXPECT_FALSE(directory.IsListed(Buyer));
    EXPECT_EQ(directory.ViewOf(Buyer), &buyerView);
    EXPECT_EQ(directory.Unread(BuyerTwo), 0);
}

TEST(ConversationDirectory, TheServedCountCountsTheBuyersWithAnOpenViewListedOrNot)
{
    ConversationDirectory directory;
    NullConversationView view;
    const auto isBuyer = [](const wxString& jid) { return jid != Colleague; };
    for (const wxString& jid : {Buyer, BuyerTwo, Colleague})
        directory.Open(jid, view);
    directory.Insert(Buyer);
    directory.Remove(Buyer);
    EXPECT_EQ(directory.ServedCount(isBuyer), 2);
    directory.Close(BuyerTwo);
    directory.Close(BuyerTwo);
    EXPECT_EQ(directory.ServedCount(isBuyer), 1);
    EXPECT_FALSE(directory.IsListed(Buyer));
}

TEST(ConversationDirectory, BadgesWaitForTheListAndStopWhenItGoes)
{
    RecordingList list;
    ConversationDirectory directory;
    directory.Insert(Buyer);
    directory.AddUnread(Buyer, 1);
    directory.ShowOn(&list);
    directory.AddUnread(Buyer, 1);
    directory.ShowOn(nullptr);
    directory.MarkSeen(Buyer);
    EXPECT_EQ(list.said, (std::vector<std::string>{"badge buyer@im.test 2", "waiting 1"}));
    EXPECT_EQ(directory.WaitingCount(), 0);
}
