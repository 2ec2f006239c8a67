/*
 * Runs the user query, recent contacts and keep-alive tasks against the simulated server and
 * checks both the request sent and the result parsed. A test may log in, which decides the token
 * and jid in the query, and may install a canned answer before running the task. The ended task
 * returns a base class result that is narrowed to the expected type, and a null pointer then marks
 * a failed or different outcome. The auto-reply switch reports through a process-wide handler,
 * which the fixture connects for the length of each test.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AutoReplySwitch.h"
#include "ExceptionTaskResult.h"
#include "HttpRecentContactsQueryTask.h"
#include "HttpRecentContactsQueryTaskResult.h"
#include "HttpUserQueryTask.h"
#include "HttpUserQueryTaskResult.h"
#include "KeepHttpAliveTask.h"
#include "PlatformFixture.h"

namespace
{
// Must equal the jid that LogIn gives the current user, because the auto-reply cases depend on the
// two matching.
const char* const Merchant = "shop1@im.korvex.test";

class UserQueryTasksTest : public PlatformFixture
{
protected:
    void SetUp() override
    {
        PlatformFixture::SetUp();
        // The handler captures this, so it must be disconnected before the fixture is destroyed;
        // TearDown does that first.
        AutoReplySwitch::Connect([this](bool on) { autoReply = on; });
    }

    void TearDown() override
    {
        AutoReplySwitch::Connect(nullptr);
        PlatformFixture::TearDown();
    }

    // Run comes back before End is called, so the task can be a local variable of the caller.
    static std::unique_ptr<UserTaskResultBase> RunToEnd(HttpUserTaskBase& task)
    {
        task.Run();
        return task.End();
    }

    // Narrows the result and moves ownership to the derived type. On a mismatch it returns null
    // and the original pointer still deletes the object; on a match release() comes after the
    // cast, so exactly one owner remains.
    template <typename Result>
    static std::unique_ptr<Result> Parsed(std::unique_ptr<UserTaskResultBase> ended)
    {
        auto* result = dynamic_cast<Result*>(ended.get());
        if (result == nullptr)
            return nullptr;
        ended.release();
        return std::unique_ptr<Result>(result);
    }

    // Returns null when the task ended with another kind of result, so callers check the pointer
    // before reading users.
    static std::unique_ptr<HttpUserQueryTaskResult> QueryUsers(std::vector<wxString> jids)
    {
        HttpUserQueryTask task(std::move(jids));
        return Parsed<HttpUserQueryTaskResult>(RunToEnd(task));
    }

    // Three states: empty means the handler was not called, which differs from being called with
    // false.
    std::optional<bool> autoReply;
};

// One request and the address expected for it; path and query are compared separately, without a
// leading slash or question mark.
struct QueryCase
{
    const char* name;
    std::vector<wxString> jids;
    bool loggedIn;
    std::string path;
    std::string query;
};
}

TEST_F(UserQueryTasksTest, UserQueriesAskTheRightAddress)
{
    // A single jid goes to userInfo as "userjid", several go to batchUserInfo as "userjids" joined
    // by plain commas. The token "im token&1=" contains characters that would break the query: the
    // space becomes %20, the ampersand %26 and the equals sign %3D. With an empty token the
    // im_token parameter is left out altogether.
    const std::vector<QueryCase> cases = {
        {"one jid", {"a@d"}, true, "im/user/userInfo", "userjid=a@d&im_token=im%20token%261%3D&api-version=2"},
        {"three jids", {"a@d", "b@d", "c@d"}, true, "im/user/batchUserInfo",
         "userjids=a@d,b@d,c@d&im_token=im%20token%261%3D&api-version=2"},
        {"no IM token", {"a@d"}, false, "im/user/userInfo", "userjid=a@d&api-version=2"},
    };
    for (const QueryCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogIn(c.loggedIn ? "im token&1=" : "", "");
        QueryUsers(c.jids);
        // The server keeps the requests of earlier cases too, so the current one is the last in
        // the list.
        const auto requests = platform.GetIMServer().GetRequests();
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests.back().method, "GET");
        EXPECT_EQ(requests.back().path, c.path);
        EXPECT_EQ(requests.back().query, c.query);
        EXPECT_TRUE(requests.back().body.empty());
    }
}

TEST_F(UserQueryTasksTest, RecentContactsAndKeepAliveAddresses)
{
    LogIn("im token&1=", "");
    HttpRecentContactsQueryTask contacts(15, "");
    RunToEnd(contacts);
    KeepHttpAliveTask keepAlive;
    EXPECT_FALSE(RunToEnd(keepAlive)->IsError());

    const auto requests = platform.GetIMServer().GetRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "im/recentContacts");
    // The task's own parameters follow the common ones, and latestUpdateTime is sent even when its
    // value is empty.
    EXPECT_EQ(requests[0].query,
              "userjid=shop1@im.korvex.test&im_token=im%20token%261%3D&api-version=2&beforeDays=15&latestUpdateTime=");
    EXPECT_EQ(requests[1].method, "GET");
    EXPECT_EQ(requests[1].path, "check.json");
    // Although a user with a token is logged in, the keep-alive request carries neither a query
    // nor a cookie.
    EXPECT_EQ(requests[1].query, "");
    EXPECT_EQ(requests[1].Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_FALSE(requests[1].HasHeader("Cookie"));
}

TEST_F(UserQueryTasksTest, KeepAliveIgnoresTheBodyButNotTheHttpOutcome)
{
    // A bare array is no envelope with a status code, yet the task succeeds because the HTTP
    // exchange did.
    platform.GetIMServer().Answer("check.json", CannedReply::Json(web::json::value::array()));
    KeepHttpAliveTask accepted;
    EXPECT_FALSE(RunToEnd(accepted)->IsError());

    platform.GetIMServer().Answer("check.json", CannedReply::Raw(404, "gone"));
    KeepHttpAliveTask missing;
    EXPECT_TRUE(RunToEnd(missing)->IsError());
}

TEST_F(UserQueryTasksTest, UserDetailsFromTheDataSetWithDefaultsForAbsentKeys)
{
    LogIn("t", "");
    const auto single = QueryUsers({"buyer1@im.korvex.test"});
    ASSERT_TRUE(single);
    EXPECT_FALSE(single->IsBatch());
    EXPECT_EQ(single->GetResponseCode(), 200);
    ASSERT_EQ(single->GetUsers().size(), 1u);
    const IMUserInfo& buyer = single->GetUsers().front();
    EXPECT_EQ(buyer.GetUserJid(), "buyer1@im.korvex.test");
    EXPECT_EQ(buyer.GetUserNameW(), "buyer1");
    EXPECT_EQ(buyer.GetNickName(), wxString::FromUTF8("买家一"));
    EXPECT_EQ(buyer.GetOnlineStatus(), 1);
    // The data set leaves these keys out.
    EXPECT_EQ(buyer.GetBusyPeopleCount(), 50);
    EXPECT_EQ(buyer.GetRoleType(), 1);

    // The unknown jid produces neither an error nor a placeholder, so three jids asked give two
    // users. A caller has to match users by jid and not by position.
    const auto batch = QueryUsers({"buyer2@im.korvex.test", "nobody@im.korvex.test", "staff1@im.korvex.test"});
    ASSERT_TRUE(batch);
    EXPECT_TRUE(batch->IsBatch());
    ASSERT_EQ(batch->GetUsers().size(), 2u);
    EXPECT_EQ(batch->GetUsers()[0].GetUserJid(), "buyer2@im.korvex.test");
    EXPECT_EQ(batch->GetUsers()[1].GetUserJid(), "staff1@im.korvex.test");
    EXPECT_EQ(batch->GetUsers()[1].GetIdType(), 3);
}

TEST_F(UserQueryTasksTest, EveryMappedKeyIsRead)
{
    platform.GetIMServer().Answer("im/user/userInfo", CannedReply::Envelope(200, web::json::value::parse(R"({
        "idtype": 2, "username": "u", "userjid": "j@d", "nickname": "n", "uniqueKey": "k", "uid": "id",
        "signature": "s", "comments": "c", "tigasehost": "h", "online": 1, "onlinestatus": 2, "userstatus": 3,
        "isBusySetting": 1, "changeBusyMinutes": 15, "logonStatus": 4, "isAudio": 1, "isPopup": 1, "isWelmsg": 1,
        "welmsg": "w", "isBusymsg": 1, "busymsg": "b", "isAwaymsg": 1, "awaymsg": "a", "serviceTotal": 80,
        "isAskAbout": 1, "userRoletype": 2, "isEsc": 1, "passportUid": "p", "remindType": 2})")));
    const auto result = QueryUsers({"j@d"});
    ASSERT_TRUE(result);
    const IMUserInfo& user = result->GetUsers().at(0);
    EXPECT_EQ(user.GetIdType(), 2);
    // Twelve texts are joined into one comparison: "u", "j@d", "n", "k", "id", "s", "c", "h", "w",
    // "b", "a", "p". Since the values differ from each other, a missing or swapped key changes the
    // string. The last one shows that GetUserId is filled from "passportUid", while GetUid comes
    // from "uid".
    EXPECT_EQ(user.GetUserNameW() + user.GetUserJid() + user.GetNickName() + user.GetUniqueKey() + user.GetUid() +
                  user.GetSignature() + user.GetComments() + user.GetXmppHost() + user.GetWelcome() +
                  user.GetBusyNote() + user.GetAwayNote() + user.GetUserId(),
              "uj@dnkidschwbap");
    // Nine flags are set to 1 in the reply, so any of them read as 0 lowers the sum below 9.
    EXPECT_EQ(user.GetOnline() + user.GetBusyTimeEnabled() + user.GetIsSound() + user.GetAutoPopup() +
                  user.GetIsWelmsg() + user.GetIsBusymsg() + user.GetIsAwaymsg() + user.GetIsAskAbout() +
                  user.GetIsEscClose(),
              9);
    EXPECT_EQ(user.GetOnlineStatus(), 2);
    EXPECT_EQ(user.GetUserStatus(), 3);
    EXPECT_EQ(user.GetBusyTime(), 15);
    EXPECT_EQ(user.GetLogonStatus(), 4);
    EXPECT_EQ(user.GetBusyPeopleCount(), 80);
    EXPECT_EQ(user.GetRoleType(), 2);
    EXPECT_EQ(user.GetRemindType(), 2);
}

// Only the query of the merchant alone carries the merchant's settings: a batch lists the
// merchant among colleagues with a switch that is not the merchant's saved one.
TEST_F(UserQueryTasksTest, OnlyTheMerchantsOwnSingleRecordSwitchesTheAutoReply)
{
    // The batch member selects the address to answer and the number of jids to ask; an empty
    // expected value means the switch must not be touched.
    struct Case
    {
        const char* name;
        const char* data;
        bool batch;
        std::optional<bool> expected;
    };
    // On means exactly 1: the value 2 switches off, just as 0 would be no "on". A missing key
    // leaves the switch alone and does not count as off.
    const std::vector<Case> cases = {
        {"other users in a batch", R"([{"userjid": "b1@d", "isAutoReply": 1}, {"userjid": "b2@d", "isAutoReply": 0}])",
         true, std::nullopt},
        {"the merchant on in a batch",
         R"([{"userjid": "b1@d", "isAutoReply": 0}, {"userjid": "shop1@im.korvex.test", "isAutoReply": 1}])", true,
         std::nullopt},
        {"the merchant off in a batch", R"([{"userjid": "b1@d"}, {"userjid": "shop1@im.korvex.test", "isAutoReply": 0}])",
         true, std::nullopt},
        {"the merchant on alone", R"({"userjid": "shop1@im.korvex.test", "isAutoReply": 1})", false, true},
        {"the merchant 2 is off alone", R"({"userjid": "shop1@im.korvex.test", "isAutoReply": 2})", false, false},
        {"the merchant alone without the key", R"({"userjid": "shop1@im.korvex.test"})", false, std::nullopt},
        {"another user alone", R"({"userjid": "b1@d", "isAutoReply": 1})", false, std::nullopt},
    };
    LogIn("t", "");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Without the reset, a value reported in an earlier case would still be there when a later
        // case expects no call.
        autoReply.reset();
        platform.GetIMServer().Answer(c.batch ? "im/user/batchUserInfo" : "im/user/userInfo",
                                      CannedReply::Envelope(200, web::json::value::parse(c.data)));
        // The jid asked is always the merchant's, even for "another user alone", so it is the jid
        // in the reply that decides whether the switch moves.
        ASSERT_TRUE(c.batch ? QueryUsers({"b1@d", Merchant}) : QueryUsers({Merchant}));
        EXPECT_EQ(autoReply, c.expected);
    }
}

TEST_F(UserQueryTasksTest, DataOfTheWrongKindFailsTheTask)
{
    // The shapes are exchanged: a batch expects an array and gets an object, a single query
    // expects an object and gets an array. Either way the mismatch must end as an error result and
    // not escape as an exception.
    platform.GetIMServer().Answer("im/user/batchUserInfo", CannedReply::Envelope(200, web::json::value::object()));
    HttpUserQueryTask batch({"a@d", "b@d"});
    EXPECT_TRUE(RunToEnd(batch)->IsError());

    platform.GetIMServer().Answer("im/user/userInfo", CannedReply::Envelope(200, web::json::value::array()));
    HttpUserQueryTask single({"a@d"});
    EXPECT_TRUE(RunToEnd(single)->IsError());
}

TEST_F(UserQueryTasksTest, RecentContactsWithDecodedTextsAndTimes)
{
    LogIn("t", "");
    platform.GetIMServer().Answer("im/recentContacts", CannedReply::Envelope(200, web::json::value::parse(R"({
        "latestUpdateTime": 1767225600123.9,
        "contacts": [
          {"userjid": "b1@d", "nickname": "买家", "senderjid": "b1@d", "message": "a &lt;b&gt; &amp;lt; &quot;q&quot; &apos;",
           "messageId": "M&amp;1", "seq": 9007199254740993, "starMark": 1, "lasttime": 1767225600000, "idType": 1},
          {"userjid": "b2@d"}
        ]})")));
    HttpRecentContactsQueryTask task(15, "");
    const auto result = Parsed<HttpRecentContactsQueryTaskResult>(RunToEnd(task));
    ASSERT_TRUE(result);
    // The time arrives as a fractional number of milliseconds and is cut, not rounded:
    // 1767225600123.9 gives 1767225600123.
    EXPECT_EQ(result->GetLatestUpdateTime().GetValue(), wxLongLong(1767225600123LL));
    ASSERT_EQ(result->GetContacts().size(), 2u);
    const ContactUserInfo& first = result->GetContacts()[0];
    EXPECT_EQ(first.GetUserJid(), "b1@d");
    EXPECT_EQ(first.GetNickName(), wxString::FromUTF8("买家"));
    EXPECT_EQ(first.GetLastChatSenderJid(), "b1@d");
    // Decoding makes one pass: "&amp;lt;" ends as "&lt;" and is not decoded again to "<".
    EXPECT_EQ(first.GetLastChatContent(), "a <b> &lt; \"q\" '");
    EXPECT_EQ(first.GetMessageId(), "M&1");
    // This is 2^53 + 1, which a double cannot hold; read as a double it would become
    // 9007199254740992, so the number must be taken as an integer.
    EXPECT_EQ(first.GetSeqId(), wxLongLong(9007199254740993LL));
    EXPECT_EQ(first.GetStarMark(), 1);
    EXPECT_EQ(first.GetLastChatTime().GetValue(), wxLongLong(1767225600000LL));
    EXPECT_EQ(first.GetIdType(), 1);
    // The second contact has no "seq", which reads as 0.
    EXPECT_EQ(result->GetContacts()[1].GetSeqId(), wxLongLong(0));
}

TEST_F(UserQueryTasksTest, RecentContactsWithoutTimeOrListLeaveThemUnset)
{
    LogIn("t", "");
    platform.GetIMServer().Answer("im/recentContacts", CannedReply::Envelope(200, web::json::value::object()));
    HttpRecentContactsQueryTask task(15, "");
    const auto result = Parsed<HttpRecentContactsQueryTaskResult>(RunToEnd(task));
    ASSERT_TRUE(result);
    // With no time in the reply the date stays invalid, so a caller must test IsValid before using
    // it.
    EXPECT_FALSE(result->GetLatestUpdateTime().IsValid());
    EXPECT_TRUE(result->GetContacts().empty());
}

TEST(EntityDecodingTest, FiveEntitiesWithAmpersandLast)
{
    // The ampersand has to be decoded last. If it came first, "&amp;lt;" would turn into "&lt;"
    // and then into "<". An entity without its semicolon, such as "&lt", and a lone ampersand stay
    // as they are.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"&lt;&gt;&apos;&quot;&amp;", "<>'\"&"},
        {"&amp;lt;", "&lt;"},
        {"&amp;amp;", "&amp;"},
        {"no entities & plain", "no entities & plain"},
        {"&lt", "&lt"},
    };
    for (const auto& [encoded, decoded] : cases)
        EXPECT_EQ(HttpRecentContactsQueryTaskResult::DecodeEntities(encoded), decoded) << encoded;
}
