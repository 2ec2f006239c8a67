/*
 * Checks the process-wide user registry on its own, with no platform or database behind it.
 * Records are built by hand, put in by jid and read back through the lookups, the recent-contacts
 * filter and the group set. The tests all work on the one instance, and the checks for absent jids
 * and for a count of one expect it to start out empty. The last test starts the registry's worker
 * thread and has to stop it again.
 */
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "UserManager.h"

namespace
{
std::shared_ptr<UserInfo> Record(const wxString& jid, int bits = 0)
{
    auto user = std::make_shared<UserInfo>(jid);
    user->SetUpdateInfo(bits);
    return user;
}

class UserManagerTest : public ::testing::Test
{
protected:
    UserManager& registry = *UserManager::Instance();
};
}

TEST_F(UserManagerTest, RegistryBasics)
{
    EXPECT_EQ(UserManager::Instance(), UserManager::Instance());
    EXPECT_FALSE(registry.UserExists("b@im"));
    EXPECT_EQ(registry.GetUser("b@im"), nullptr);

    auto first = Record("b@im");
    registry.SetUser("b@im", first);
    EXPECT_TRUE(registry.UserExists("b@im"));
    EXPECT_FALSE(registry.UserExists("B@im")) << "jids compare case-sensitively";
    EXPECT_EQ(registry.GetUser("b@im"), first);

    auto replacement = Record("b@im");
    registry.SetUser("b@im", replacement);
    EXPECT_EQ(registry.GetUser("b@im"), replacement);
    EXPECT_EQ(registry.GetUsers().size(), 1u);
    EXPECT_EQ(registry.GetUsers().at("b@im"), replacement) << "records are shared, not copied";
}

TEST_F(UserManagerTest, RecentContactsAreTheRecordsWithBitFourInJidOrder)
{
    // Put in as c, a, b, so the order of the result has to come from the jids.
    registry.SetUser("c@im", Record("c@im", 0x4 | 0x1));
    registry.SetUser("a@im", Record("a@im", 0x4));
    // 0x1 | 0x2 | 0x8 is 11, which sets the other three low bits but not 0x4. The 5 of c shows
    // that a further bit beside 0x4 does not exclude a record.
    registry.SetUser("b@im", Record("b@im", 0x1 | 0x2 | 0x8));
    std::vector<wxString> jids;
    for (const auto& user : registry.GetRecentContacts())
        jids.push_back(user->GetUserJid());
    EXPECT_EQ(jids, (std::vector<wxString>{"a@im", "c@im"}));
}

TEST_F(UserManagerTest, CurrentUserSurvivesClearUsers)
{
    EXPECT_FALSE(registry.IsCurrentUser("me@im")) << "no current user before the first login";
    EXPECT_FALSE(registry.IsCurrentUser(""));
    auto me = Record("me@im");
    registry.SetCurrentUser(me);
    registry.SetUser("me@im", me);
    registry.AddGroup(L"我的好友");
    registry.UpdateLatestUpdateTime(wxDateTime(1, wxDateTime::Jan, 2026));

    registry.ClearUsers();
    EXPECT_TRUE(registry.GetUsers().empty());
    EXPECT_TRUE(registry.GetGroups().empty());
    EXPECT_EQ(registry.GetCurrentUser(), me);
    EXPECT_TRUE(registry.IsCurrentUser("me@im"));
    EXPECT_FALSE(registry.IsCurrentUser("Me@im"));
    EXPECT_EQ(registry.GetLatestUpdateTime(), wxDateTime(1, wxDateTime::Jan, 2026));
}

TEST_F(UserManagerTest, Groups)
{
    registry.AddGroup("b");
    registry.AddGroup("a");
    registry.AddGroup("b");
    EXPECT_TRUE(registry.GroupsExists("a"));
    EXPECT_FALSE(registry.GroupsExists("c"));
    EXPECT_EQ(registry.GetGroups(), (std::set<wxString>{"a", "b"}));
}

TEST_F(UserManagerTest, WorkerRunsQueuedJobsOnItsThread)
{
    ASSERT_TRUE(registry.Start());
    std::promise<std::thread::id> ran;
    // The promise keeps its value, so taking the future after queuing loses nothing even when the
    // job has already run.
    registry.EnqueueWork([&] { ran.set_value(std::this_thread::get_id()); });
    auto done = ran.get_future();
    ASSERT_EQ(done.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_NE(done.get(), std::this_thread::get_id());
    registry.Stop();
}
