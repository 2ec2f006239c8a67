/*
 * Feeds short JSON arrays to the friend list parser through ParseInternal, then reads back the
 * friends, the stored callback and the success flag.
 */
#include <gtest/gtest.h>

#include "HttpResultGetAllFriends.h"

namespace
{
web::json::value Json(const char* text)
{
    return web::json::value::parse(text);
}
}

TEST(HttpResultGetAllFriendsTest, RepeatedJidMergesGroupsAndEntriesWithoutJidAreDropped)
{
    HttpResultGetAllFriends parser(nullptr);
    parser.ParseInternal(Json(R"([
        {"friendJid": "b1@x", "nickName": "一号", "groupType": 0},
        {"nickName": "nobody", "groupType": 0},
        {"friendJid": "b2@x"},
        {"friendJid": "b1@x", "nickName": "ignored", "groupType": 1}
    ])"));
    const auto friends = parser.GetFriends();
    ASSERT_EQ(friends.size(), 2u);
    EXPECT_EQ(friends[0].GetJid(), "b1@x");
    EXPECT_EQ(friends[0].GetNickName(), wxString::FromUTF8("一号"));
    // Both b1@x entries add to one friend: groupType 0 and 1 each give a group name, while the
    // nickname of the first entry stands and "ignored" is dropped.
    EXPECT_EQ(friends[0].GetGroups(), (std::set<wxString>{L"我的好友", L"黑名单"}));
    EXPECT_EQ(friends[1].GetJid(), "b2@x");
    EXPECT_EQ(friends[1].GetNickName(), "");
    EXPECT_TRUE(friends[1].GetGroups().empty());
    EXPECT_TRUE(parser.IsHttpOk());
}

TEST(HttpResultGetAllFriendsTest, KeepsItsCallbackAndRefusesAnObject)
{
    wxString seen;
    HttpResultGetAllFriends parser([&seen](const wxString& jid) { seen = jid; });
    parser.GetCallback()("b1@x");
    EXPECT_EQ(seen, "b1@x");
    // An object in place of the array throws out of ParseInternal, so the caller has to catch it,
    // and IsHttpOk stays false.
    EXPECT_THROW(parser.ParseInternal(Json(R"({"friendJid": "b1@x"})")), web::json::json_exception);
    EXPECT_FALSE(parser.IsHttpOk());
}
