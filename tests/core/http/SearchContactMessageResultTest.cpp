/*
 * Feeds JSON arrays to the contact search parser and checks the user records it builds. The tests
 * parse directly, with no server or login involved, and read the records back through GetUsers.
 * Records are stored as the elements are met, so a bad element leaves the earlier ones in place
 * although the reply does not count as successful.
 */
#include <gtest/gtest.h>

#include "SearchContactMessageResult.h"

namespace
{
// The records are held by shared pointers, so they outlive the parser, which is destroyed on
// return.
std::vector<std::shared_ptr<UserInfo>> SearchContactMessageResultParsed(const char* data)
{
    SearchContactMessageResult parser;
    parser.ParseInternal(web::json::value::parse(data));
    EXPECT_TRUE(parser.IsHttpOk());
    return parser.GetUsers();
}
}

TEST(SearchContactMessageResultTest, FoundUsersBecomeNewRecords)
{
    // The reply has no chat time, yet the record must have one that is not earlier than the start
    // of the parse.
    const wxDateTime before = wxDateTime::UNow();
    const auto users = SearchContactMessageResultParsed(R"([{
        "userIdtype": 1, "userName": "buyer1", "userJid": "buyer1@im", "userNickname": "买家", "uid": "u1",
        "userSignature": "sig", "userComments": "常客", "userTigasehost": "im.host", "userOnline": 1,
        "userOnlinestatus": 3, "userStatus": 4, "hasOrder": true, "userRoletype": 2
    }, {}])");
    ASSERT_EQ(users.size(), 2u);
    const UserInfo& user = *users[0];
    EXPECT_EQ(user.GetUserJid(), "buyer1@im");
    EXPECT_EQ(user.GetIdType(), 1);
    EXPECT_EQ(user.GetUserNameW(), "buyer1");
    EXPECT_EQ(user.GetNickName(), wxString::FromUTF8("买家"));
    EXPECT_EQ(user.GetUid(), "u1");
    EXPECT_EQ(user.GetSignature(), "sig");
    EXPECT_EQ(user.GetComments(), wxString::FromUTF8("常客"));
    EXPECT_EQ(user.GetXmppHost(), "im.host");
    EXPECT_EQ(user.GetOnline(), 1);
    EXPECT_EQ(user.GetOnlineStatus(), 3);
    EXPECT_EQ(user.GetUserStatus(), 4);
    EXPECT_TRUE(user.GetHasOrder());
    EXPECT_EQ(user.GetRoleType(), 2);
    EXPECT_TRUE(user.RecentContacted());
    EXPECT_FALSE(user.GetLastChatTime().IsEarlierThan(before));
    // An empty object is not skipped: it becomes a record with an empty jid.
    EXPECT_EQ(users[1]->GetUserJid(), "");
}

TEST(SearchContactMessageResultTest, BuyerStatusWinsOverSellerStatus)
{
    // The user-centre status becomes the presence show: 2 busy (4), 3 away (3).
    EXPECT_EQ(SearchContactMessageResultParsed(R"([{"userJid": "a@im", "buyerStatus": 2, "sellerStatus": 3}])")[0]->GetXmppShow(), 4);
    EXPECT_EQ(SearchContactMessageResultParsed(R"([{"userJid": "a@im", "sellerStatus": 3}])")[0]->GetXmppShow(), 3);
}

TEST(SearchContactMessageResultTest, CopiesShareTheRecordsAndAnElementOfAnotherKindFails)
{
    SearchContactMessageResult parser;
    parser.ParseInternal(web::json::value::parse(R"([{"userJid": "a@im"}])"));
    const SearchContactMessageResult copy = parser;
    // Comparing addresses shows that copying the parser copies pointers, not users, so a change
    // made through one copy is seen through the other.
    EXPECT_EQ(copy.GetUsers()[0].get(), parser.GetUsers()[0].get());

    SearchContactMessageResult failing;
    EXPECT_THROW(failing.ParseInternal(web::json::value::parse(R"([{"userJid": "a@im"}, 5])")), web::json::json_exception);
    EXPECT_FALSE(failing.IsHttpOk());
    // The first element was stored before the 5 made the parse throw.
    EXPECT_EQ(failing.GetUsers().size(), 1u);
}
