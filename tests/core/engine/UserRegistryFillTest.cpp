/*
 * Fills the user registry from a test platform's replies and checks the merged records. Teams,
 * recent contacts and friends are its three sources; once each has been filled, the registry asks
 * for everybody's details by itself, in batches. Replies are handled on other threads, so where a
 * test depends on them it has to call Settle before reading. Results are compared as text
 * snapshots of the records, as the jids told to the callback, as the requests the platform
 * recorded and as the rows in the store.
 */
#include <algorithm>
#include <future>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UserDatabaseWriter.h"
#include "UserRegistryFixture.h"
#include "WaitUntil.h"

namespace
{
const char* const UserRegistryFillMerchant = "shop1@im.korvex.test";
const char* const Staff1 = "staff1@im.korvex.test";
const char* const Staff2 = "staff2@im.korvex.test";
const char* const UserRegistryFillBuyer1 = "buyer1@im.korvex.test";
const char* const UserRegistryFillBuyer2 = "buyer2@im.korvex.test";
const char* const Buyer3 = "buyer3@im.korvex.test";
// Sixty seconds after the message of the first buyer (1767225600000), so the registry's latest
// update time has to be this one.
const std::int64_t NewestMessage = 1767225660000;

// One merchant with a team of two, two friends and two recent contacts. The sources overlap on
// purpose: the first buyer is in the contacts and the recent contacts, while the third buyer is in
// the recent contacts only, so its record cannot come from the friends.
TestDataSet ShopWithContacts()
{
    TestAccount merchant;
    merchant.userName = "13800000001";
    merchant.jid = UserRegistryFillMerchant;
    merchant.nickName = "小店";
    merchant.foreignGroup = 42;
    merchant.teams.push_back(TestTeam{"客服部", "1", {{Staff1, "staff1", "张三", "客服", "客服"},
                                                       {Staff2, "staff2", "李四", "客服", "客服"}}});
    TestDataSet data;
    data.accounts.push_back(merchant);
    // buyer1 is listed as friend and on the black list.
    data.contacts = {{UserRegistryFillBuyer1, "买家一", 0}, {UserRegistryFillBuyer2, "买家二", 0}, {UserRegistryFillBuyer1, "买家一", 1}};
    // The texts are HTML-escaped as sent: "&lt;急&gt;" has to show up as "<急>" in the records and
    // in the stored messages.
    data.recentContacts = {
        {UserRegistryFillBuyer1, "买家一", UserRegistryFillBuyer1, "在吗？&lt;急&gt;", "M-1", 7, 0, 1767225600000, 1},
        {Buyer3, "买家三", Staff1, "好的&amp;谢谢", "M-2", 9, 1, NewestMessage, 1},
    };
    // The nicknames here end in "(详)", unlike those in the lists above, so a record shows whether
    // the user details replaced the name it was first given.
    data.users = {
        {UserRegistryFillMerchant, "小店(详)", "欢迎光临", 2, 1},      {Staff1, "张三(详)", "", 3, 1},
        {Staff2, "李四(详)", "", 3, 0},               {UserRegistryFillBuyer1, "买家一(详)", "签名一", 1, 1},
        {UserRegistryFillBuyer2, "买家二(详)", "", 1, 0},             {Buyer3, "买家三(详)", "", 1, 1},
    };
    return data;
}

// What a record shows of the sources merged into it.
std::string Describe(const UserInfo& user)
{
    // The update bits and the number of team groups are part of the text, so a second fill that
    // added a team twice would change the description.
    return (user.GetNickName() + "|" + user.GetSignature() + "|" + user.GetGroups() + "|" +
            user.GetLastChatContent() + "|" + wxString::Format("%d|%zu", user.GetUpdateInfo(), user.GetTeamGroups().size()))
        .utf8_string();
}

// The map is sorted by UTF-8 jid, so two snapshots can be compared with == and a failure names the
// record that differs.
std::map<std::string, std::string> Snapshot()
{
    std::map<std::string, std::string> records;
    for (const auto& [jid, user] : UserManager::Instance()->GetUsers())
        records[jid.utf8_string()] = Describe(*user);
    return records;
}

class UserRegistryFillTest : public UserRegistryFixture
{
protected:
    // The registry's part of a login: the teams of the login reply (the merchant being the
    // last member of each), then the merchant's details, the recent contacts and the friends.
    void Fill()
    {
        // A fill starts from an empty registry, but the store keeps its rows, so a repeated fill
        // meets the messages the first one imported.
        Users().ClearUsers();
        auto merchant = std::make_shared<UserInfo>(UserRegistryFillMerchant);
        // The jid and token of the current user go into the request bodies, so the merchant must
        // be set before the queries. The full fill checks them as myJid and im_token.
        merchant->SetIMToken("im-token");
        Users().SetCurrentUser(merchant);
        for (const TestTeam& team : platform->GetData().accounts.front().teams)
            Users().Update(wxString::FromUTF8(team.dept), Members(team));
        // Marks the teams as complete. Together with the recent contacts and the friends below,
        // this is what lets the registry ask for the details.
        Users().SetTeamUpdated(Callback());
        Users().QueryCurUserInfo(UserRegistryFillMerchant);
        Users().QueryRecentContacts(Callback(), 15, "");
        Users().QueryFriends(Callback());
        Settle();
    }

    static std::vector<TeamUserInfo> Members(const TestTeam& team)
    {
        std::vector<TeamUserInfo> members;
        for (const TestTeamMember& member : team.members)
            members.push_back(Member(member.jid, member.nickName));
        members.push_back(Member(UserRegistryFillMerchant, "小店"));
        return members;
    }

    static TeamUserInfo Member(const std::string& jid, const std::string& account)
    {
        TeamUserInfo member;
        member.SetUserJid(wxString::FromUTF8(jid));
        member.SetUserAccount(wxString::FromUTF8(account));
        member.SetForeignGroupId(42);
        return member;
    }

    // jid, from, to of every stored message, in jid order.
    std::vector<std::string> StoredMessages() const
    {
        // Reads the database file through a connection of its own instead of asking the code under
        // test what it stored.
        SqlDatabase db;
        OpenDirect(db, UserPath());
        SqlResultSet rows = db.ExecuteQuery(
            "select thatPerson, \"from\", \"to\", content, seqId from Message order by thatPerson");
        std::vector<std::string> messages;
        while (rows.NextRow())
            messages.push_back((rows.GetString(0) + " " + rows.GetString(1) + " " + rows.GetString(2) + " " +
                                rows.GetString(3) + " " + rows.GetString(4))
                                   .utf8_string());
        return messages;
    }
};
}

TEST_F(UserRegistryFillTest, FullFillHoldsTheDataSetAndASecondFillDoesNotDuplicate)
{
    StartPlatform(ShopWithContacts());
    Fill();

    const auto first = Snapshot();
    std::vector<std::string> jids;
    for (const auto& entry : first)
        jids.push_back(entry.first);
    // Six records from eleven mentions: the merchant and the two staff members come from the team,
    // the buyers from the contact lists, and a jid met twice still has one record.
    EXPECT_EQ(jids, (std::vector<std::string>{UserRegistryFillBuyer1, UserRegistryFillBuyer2, Buyer3, UserRegistryFillMerchant, Staff1, Staff2}));

    const auto buyer1 = Users().GetUser(UserRegistryFillBuyer1);
    EXPECT_EQ(buyer1->GetNickName(), wxString::FromUTF8("买家一(详)"));
    EXPECT_EQ(buyer1->GetSignature(), wxString::FromUTF8("签名一"));
    // Both lists the buyer is on are kept, each name followed by a comma, the last one too.
    EXPECT_EQ(buyer1->GetGroups(), wxString::FromUTF8("我的好友,黑名单,"));
    EXPECT_EQ(buyer1->GetLastChatContent(), wxString::FromUTF8("在吗？<急>"));
    EXPECT_EQ(Users().GetUser(Buyer3)->GetLastChatContent(), wxString::FromUTF8("好的&谢谢"));
    EXPECT_EQ(Users().GetUser(Staff2)->GetNickName(), wxString::FromUTF8("李四(详)"));
    EXPECT_EQ(Users().GetUser(Staff1)->GetTeamGroups().size(), 1u);
    EXPECT_EQ(Users().GetGroups(), (std::set<wxString>{wxString::FromUTF8("我的好友"), wxString::FromUTF8("黑名单")}));
    std::vector<wxString> recent;
    for (const auto& user : Users().GetRecentContacts())
        recent.push_back(user->GetUserJid());
    EXPECT_EQ(recent, (std::vector<wxString>{UserRegistryFillBuyer1, Buyer3}));
    EXPECT_EQ(Users().GetLatestUpdateTime().GetValue(), wxLongLong(NewestMessage));
    // The merchant's own record comes from the query of the merchant alone.
    EXPECT_EQ(Users().GetCurrentUser()->GetNickName(), wxString::FromUTF8("小店(详)"));
    EXPECT_EQ(Users().GetCurrentUser()->GetSignature(), wxString::FromUTF8("欢迎光临"));
    const auto told = Told();
    // The callback is never told about the merchant, and the second buyer, a friend only, is told
    // once, although it is met both in the friends and in the details.
    EXPECT_EQ(std::count(told.begin(), told.end(), wxString(UserRegistryFillMerchant)), 0);
    EXPECT_EQ(std::count(told.begin(), told.end(), wxString(UserRegistryFillBuyer2)), 1);

    // The first login on this computer keeps each conversation's last message.
    const std::vector<std::string> imported = {
        std::string(UserRegistryFillBuyer1) + " " + UserRegistryFillBuyer1 + " " + UserRegistryFillMerchant + " 在吗？<急> 7",
        std::string(Buyer3) + " " + Staff1 + " " + Buyer3 + " 好的&谢谢 9",
    };
    EXPECT_EQ(StoredMessages(), imported);

    const auto friends = RequestsTo("im/friends/getAllFriendsInfo");
    ASSERT_EQ(friends.size(), 1u);
    // The parameters are compared as one string, so their order, the empty groupType and the "@"
    // encoded as %40 are all part of the expectation.
    EXPECT_EQ(friends[0].body, "groupType=&myJid=shop1%40im.korvex.test&im_token=im-token&api-version=2&");
    EXPECT_EQ(RequestsTo("im/user/userInfo").at(0).method, "POST");

    // The same data again must give equal records, two groups and the same two rows, not four.
    Fill();
    EXPECT_EQ(Snapshot(), first);
    EXPECT_EQ(Users().GetGroups().size(), 2u);
    EXPECT_EQ(StoredMessages(), imported);
}

TEST_F(UserRegistryFillTest, FailedRepliesLeaveTheRegistryAsItWas)
{
    StartPlatform(ShopWithContacts());
    Fill();
    // The baselines are taken after a successful fill. Told jids and recorded requests add up over
    // the test, so each failure below is checked against these numbers and not against zero.
    const auto before = Snapshot();
    const size_t toldBefore = Told().size();
    const size_t batchesBefore = RequestsTo("im/user/batchUserInfo").size();

    struct Reply
    {
        const char* name;
        CannedReply reply;
    };
    // The failures lie at different depths: a body that does not parse, an HTTP status, a code
    // inside a well-formed envelope, and a good code with data of the wrong type. Only 507 lies
    // within the range the fixture treats as login-ending, so it alone accounts for the codes
    // expected at the end.
    const std::vector<Reply> failures = {
        {"not JSON", CannedReply::Raw(500, "<html>oops</html>")},
        {"HTTP 404", CannedReply::Raw(404, "{}")},
        {"code 404", CannedReply::Envelope(404, web::json::value::object(), "not found")},
        {"code 507", CannedReply::Envelope(507, web::json::value::object(), "expired")},
        {"data of the wrong kind", CannedReply::Envelope(200, web::json::value::string("x"))},
    };
    for (const Reply& failure : failures)
    {
        SCOPED_TRACE(failure.name);
        for (const char* path : {"im/user/userInfo", "im/recentContacts", "im/friends/getAllFriendsInfo"})
            platform->GetIMServer().Answer(path, failure.reply);
        Users().QueryUserInfo(UserRegistryFillBuyer1, Callback());
        Users().QueryRecentContacts(Callback(), 15, "");
        Users().QueryFriends(Callback());
        Settle();
        EXPECT_EQ(Snapshot(), before);
        EXPECT_EQ(Told().size(), toldBefore);
        // A failed list must not count as a filled source, or it would start a new batch query for
        // the details.
        EXPECT_EQ(RequestsTo("im/user/batchUserInfo").size(), batchesBefore);
    }
    // The two user queries of the registry report the login-ending code themselves.
    EXPECT_EQ(LoginEndingCodes(), (std::vector<int>{507, 507}));
}

// The recent contacts are merged with what the store holds; a store busy with a burst makes the
// merge wait, but never the window, which reads the registry for every message it shows.
TEST_F(UserRegistryFillTest, ARecentContactsMergeWaitingForTheStoreLeavesTheRegistryReadable)
{
    StartPlatform(ShopWithContacts());
    Fill();
    UserDatabaseWriter& writer = UserDatabaseWriter::Instance();
    // Each gate is a promise on which a job blocks the store's writer. The job holds a
    // shared_future because that can be copied along with the lambda and waited on through a const
    // object, which a plain future captured by value does not allow.
    std::promise<void> firstGate;
    std::promise<void> secondGate;
    writer.Enqueue([gate = firstGate.get_future().share()](SqlDatabase&) { gate.wait(); });
    // Taken before the query, so the merge's reads show up as exactly one and then two more than
    // this.
    const std::uint64_t syncsBefore = writer.GetSyncCount();
    Users().QueryRecentContacts(Callback(), 15, "");

    // The merge first asks whether this is the store's first login; that read is let through,
    // and the merge's own read of the contacts' rows is held.
    ASSERT_TRUE(WaitUntil([&] { return writer.GetSyncCount() == syncsBefore + 1; }));
    // Queued while the first gate still holds the writer and the merge waits for its first read.
    // Once the first gate opens, the job stands ahead of the merge's second read and holds it.
    writer.Enqueue([gate = secondGate.get_future().share()](SqlDatabase&) { gate.wait(); });
    firstGate.set_value();
    // Kept in a variable and asserted only after the second gate has opened, because a failed
    // ASSERT leaves the test at once and would skip the release.
    const bool heldAtItsRead = WaitUntil([&] { return writer.GetSyncCount() == syncsBefore + 2; });

    // Read from another thread with a time limit, so a registry lock held by the waiting merge
    // shows as a failure and not as a hang of the test.
    auto read = std::async(std::launch::async, [] { return Users().GetUser(Buyer3) != nullptr; });
    const bool readWhileHeld = read.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    secondGate.set_value();
    Settle();
    ASSERT_TRUE(heldAtItsRead);
    EXPECT_TRUE(readWhileHeld) << "the registry waited for the store";
    EXPECT_TRUE(read.get());
}

TEST_F(UserRegistryFillTest, TheMerchantIsUpdatedOnlyFromASingleQueryAndNeverTold)
{
    TestDataSet data = ShopWithContacts();
    StartPlatform(data);
    auto merchant = std::make_shared<UserInfo>(UserRegistryFillMerchant);
    Users().SetCurrentUser(merchant);
    // Two records make a batch. A single jid would be asked for through im/user/userInfo instead,
    // as the 51-user case below shows, and the answer set here would never be used.
    Users().SetUser(UserRegistryFillMerchant, merchant);
    Users().SetUser(UserRegistryFillBuyer2, std::make_shared<UserInfo>(UserRegistryFillBuyer2));

    // The batch reply names the merchant too, with a nickname of its own, so ignoring it is a
    // decision of the registry and not a gap in the data.
    platform->GetIMServer().Answer(
        "im/user/batchUserInfo",
        CannedReply::Envelope(200, web::json::value::parse(R"([{"userjid": "shop1@im.korvex.test", "nickname": "批量"},
                                                               {"userjid": "buyer2@im.korvex.test", "nickname": "批量二"}])")));
    // Filling the other two sources starts the batch query of everybody.
    Users().SetTeamUpdated(Callback());
    // Empty lists fill a source as well: what counts is that the update took place, not that it
    // brought any records.
    Users().Update(std::vector<FriendUserInfo>(), Callback());
    Users().Update(std::vector<ContactUserInfo>(), Callback());
    Settle();
    // The merchant was in the batch reply, yet its nickname stays empty until the single query
    // below. The second buyer's changed name proves that the reply was handled.
    EXPECT_EQ(merchant->GetNickName(), "");
    EXPECT_EQ(Users().GetUser(UserRegistryFillBuyer2)->GetNickName(), wxString::FromUTF8("批量二"));

    Users().QueryUserInfo(UserRegistryFillMerchant, Callback());
    Settle();
    EXPECT_EQ(merchant->GetNickName(), wxString::FromUTF8("小店(详)"));
    const auto told = Told();
    EXPECT_EQ(std::count(told.begin(), told.end(), wxString(UserRegistryFillMerchant)), 0);
    EXPECT_NE(std::count(told.begin(), told.end(), wxString(UserRegistryFillBuyer2)), 0);
}

TEST_F(UserRegistryFillTest, AddUserRegistersAndAsksOnlyForUnknownJids)
{
    StartPlatform(ShopWithContacts());
    // A record with nothing but a jid. The test compares the pointer afterwards, so replacing it
    // with an equal record would fail too.
    auto known = std::make_shared<UserInfo>(UserRegistryFillBuyer1);
    Users().SetUser(UserRegistryFillBuyer1, known);

    const wxDateTime before = wxDateTime::Now();
    Users().AddUser(UserRegistryFillBuyer2);
    Users().AddUser(UserRegistryFillBuyer1);
    // The second buyer is known by now, so this call must not ask again.
    Users().AddUser(UserRegistryFillBuyer2);

    EXPECT_EQ(Users().GetUser(UserRegistryFillBuyer1), known);
    ASSERT_TRUE(Users().GetUser(UserRegistryFillBuyer2));
    // A newly added user gets the current time as its last chat time, bounded from below by the
    // time taken before the call.
    EXPECT_FALSE(Users().GetUser(UserRegistryFillBuyer2)->GetLastChatTime().IsEarlierThan(before));
    EXPECT_EQ(DetailQueries(), std::vector<wxString>{UserRegistryFillBuyer2});
}

namespace
{
// How many users are registered, the sizes of the batch requests in jid order, and how many users
// are asked for one by one.
struct BatchCase
{
    int users;
    std::vector<size_t> batchSizes;
    size_t singles;
};

class UserRegistryBatchTest : public UserRegistryFixture, public ::testing::WithParamInterface<BatchCase>
{
};

// Splits at each comma and keeps empty parts: "a,b" gives "a" from position 0 and then "b" from
// position 2. Text without a comma comes back as a single part, so the result is never empty.
std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start))
    {
        parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}
}

TEST_P(UserRegistryBatchTest, DetailsAreAskedInJidOrderAtMostFiftyAtATime)
{
    TestDataSet data;
    std::vector<TeamUserInfo> members;
    std::vector<std::string> jids;
    // Counts down so that the members are registered in reverse jid order. Three digits make text
    // order agree with number order: user020 sorts before user100, where user20 would not.
    for (int i = GetParam().users; i > 0; --i)
    {
        const std::string jid = wxString::Format("user%03d@im.korvex.test", i).utf8_string();
        jids.push_back(jid);
        data.users.push_back(TestUserDetails{jid, "nick-" + jid, "", 1, 0, -1});
        TeamUserInfo member;
        member.SetUserJid(wxString::FromUTF8(jid));
        members.push_back(member);
    }
    std::sort(jids.begin(), jids.end());
    StartPlatform(data);

    Users().Update("team", members);
    Users().SetTeamUpdated(Callback());
    Users().Update(std::vector<FriendUserInfo>(), Callback());
    // Teams and friends alone must not send anything; the details wait for the third source.
    EXPECT_TRUE(platform->GetIMServer().GetRequests().empty());
    Users().Update(std::vector<ContactUserInfo>(), Callback());
    Settle();

    // The requests run in parallel, so they may arrive in any order.
    std::vector<std::vector<std::string>> batches;
    for (const RecordedRequest& request : RequestsTo("im/user/batchUserInfo"))
        batches.push_back(Split(RecordedRequest::DecodeForm(request.query).at("userjids")));
    // Sorting orders the batches by their first jid and leaves the order inside each batch alone.
    // Joined together they equal the sorted jids only if every batch was a contiguous, ordered
    // slice.
    std::sort(batches.begin(), batches.end());
    std::vector<size_t> sizes;
    std::vector<std::string> asked;
    for (const auto& batch : batches)
    {
        sizes.push_back(batch.size());
        asked.insert(asked.end(), batch.begin(), batch.end());
    }
    // Appended after the batches, so a user asked for singly must be the last jid: with 51 users
    // the batch takes user001 to user050 and user051 remains.
    for (const RecordedRequest& request : RequestsTo("im/user/userInfo"))
        asked.push_back(RecordedRequest::DecodeForm(request.query).at("userjid"));
    EXPECT_EQ(sizes, GetParam().batchSizes);
    EXPECT_EQ(RequestsTo("im/user/userInfo").size(), GetParam().singles);
    EXPECT_EQ(asked, jids);
    // One call for each user, counted over all batches and single queries.
    EXPECT_EQ(Told().size(), jids.size());
    EXPECT_EQ(Users().GetUser(wxString::FromUTF8(jids.back()))->GetNickName(), wxString::FromUTF8("nick-" + jids.back()));
}

// 120 splits into 50, 50 and 20. 100 is an exact multiple and must not produce an empty third
// batch. 51 leaves a remainder of one, which goes out as a single query and not as a batch of one.
INSTANTIATE_TEST_SUITE_P(Counts, UserRegistryBatchTest,
                         ::testing::Values(BatchCase{120, {50, 50, 20}, 0}, BatchCase{100, {50, 50}, 0},
                                           BatchCase{51, {50}, 1}),
                         [](const auto& info) { return std::to_string(info.param.users) + "Users"; });
