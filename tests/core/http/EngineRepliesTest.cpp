/*
 * Sends requests through the fixture's `Send` to the test platform and checks what the result
 * object attached to each message has parsed from the reply. The result object is attached before
 * sending and read afterwards.
 */
#include <gtest/gtest.h>

#include "HttpResultErrorMessage.h"
#include "HttpResultGetAllFriends.h"
#include "HttpResultGetServerIps.h"
#include "IMHttpRequestTaskResult.h"
#include "PlatformFixture.h"

namespace
{
class EngineRepliesTest : public PlatformFixture
{
};
}

TEST_F(EngineRepliesTest, FriendsAndAddressesFromThePlatformData)
{
    HttpMessage friends(MSG_GET_ALL_FRIENDS);
    friends.SetAddress("im/friends/getAllFriendsInfo");
    auto* friendsReply = new HttpResultGetAllFriends(nullptr);
    friends.SetMsgResult(friendsReply);
    Send(friends);
    const auto list = friendsReply->GetFriends();
    ASSERT_EQ(list.size(), platform.GetData().contacts.size());
    // Contacts keep the order of the platform data, so index 1 is the same person in both lists.
    EXPECT_EQ(list[1].GetJid().utf8_string(), platform.GetData().contacts[1].jid);
    EXPECT_EQ(list[1].GetGroups(), std::set<wxString>{L"黑名单"});

    HttpMessage ips(MSG_GET_SERVER_IPS);
    ips.SetAddress("im/getIps");
    auto* ipsReply = new HttpResultGetServerIps;
    ips.SetMsgResult(ipsReply);
    Send(ips);
    EXPECT_EQ(ipsReply->GetRetryTimes(), 3);
    EXPECT_EQ(ipsReply->GetIps().size(), 1u);
}

TEST_F(EngineRepliesTest, ErrorReportIsJudgedByTheEnvelopeAlone)
{
    const std::vector<std::pair<CannedReply, bool>> cases = {
        {CannedReply::Envelope(200, web::json::value::string("anything")), true},
        {CannedReply::Envelope(500), false},
    };
    for (const auto& [reply, parsed] : cases)
    {
        platform.GetIMServer().Answer("im/collect/xmppError", reply);
        HttpMessage report(MSG_XMPP_ERROR);
        report.SetAddress("im/collect/xmppError");
        auto* parser = new HttpResultErrorMessage;
        report.SetMsgResult(parser);
        // Send reports no error in both cases, since the exchange itself worked; the envelope
        // code, 200 or 500, decides `IsHttpOk`, and the string payload plays no part.
        EXPECT_FALSE(Send(report)->IsError());
        EXPECT_EQ(parser->IsHttpOk(), parsed);
    }
}
