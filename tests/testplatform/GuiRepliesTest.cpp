/*
 * Checks the platform's built-in replies with the client's own code: Ask builds a request message,
 * runs the client's request task against the platform, and hands back the parser that read the
 * reply. The fixture points the client's global configuration at its platform and sets a current
 * user, and both stay in force for the requests that follow. Expected values come from the demo
 * data set, and some tests change the platform through one request and observe it through another.
 * The last two tests leave the client out and cover the order of scripted replies and the decoding
 * of form fields.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <cpprest/http_client.h>
#include <gtest/gtest.h>

#include "ClientConfig.h"
#include "HttpMessage.h"
#include "HttpRequestTask.h"
#include "TestPlatform.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "VersionReplies.h"
#include "protocol/GroupMessageHistoryPageQueryResult.h"
#include "protocol/GroupMessageHistoryQueryResult.h"
#include "protocol/HttpResultGetCaptcha.h"
#include "protocol/HttpResultNoResult.h"
#include "protocol/HttpResultPhoneVerifyByPhoneNum.h"
#include "protocol/HttpResultQueryOrderInfo.h"
#include "protocol/HttpResultQueryProductInfo.h"
#include "protocol/HttpResultServeRelation.h"
#include "protocol/HttpResultTakeTransfer.h"
#include "protocol/MessageSellerHistoryQueryResult.h"
#include "protocol/QueryUpdateVerInfoResult.h"
#include "protocol/ServiceGetProductsInfoResult.h"
#include "protocol/ServiceGetServeInfoResult.h"

namespace
{
const char* const RepliesSeller = "demo@im.korvex.test";
const char* const RepliesBuyer = "buyer@im.korvex.test";

// Each default handler read by the parser of the client's request, over the wire, so the
// platform and the client cannot drift apart unnoticed.
class GuiRepliesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The file must be written before it is parsed: it is how the client learns the addresses
        // of this fixture's servers. ClientConfig is a singleton, so each test replaces what the
        // one before it loaded.
        platform.WriteClientConfig();
        ClientConfig::Instance()->ParseFile("im.cfg");
        UserManager::Instance()->SetCurrentUser(std::make_shared<UserInfo>(RepliesSeller));
    }

    // The current user is global too and would otherwise leak into later tests.
    void TearDown() override { UserManager::Instance()->SetCurrentUser(nullptr); }

    // Sends the request through the engine's request task and lets `parser` read the reply.
    template <typename Parser>
    Parser& Ask(const char* path, std::vector<std::pair<const char*, std::string>> fields, Parser* parser,
                bool get = false, MSG_SERVER_TYPE server = SERVER_IM_API)
    {
        auto message = std::make_unique<HttpMessage>(static_cast<MSG_TYPE>(1));
        message->SetAddress(path);
        message->UsePost(!get);
        message->SetServerType(server);
        for (const auto& [key, value] : fields)
            message->AddParam(key, wxString::FromUTF8(value), true);
        message->SetMsgResult(parser);
        // Run and End are called in turn on the test's own thread, with a limit of ten seconds, so
        // the parser has its result when Ask returns.
        auto task = std::make_shared<HttpRequestTask>(message.get(), wxString());
        task->SetTimeout(std::chrono::seconds(10));
        task->Run();
        task->End();
        // The message is kept for the life of the fixture because callers go on using the parser
        // it was given, often several at once to compare replies.
        messages_.push_back(std::move(message));
        return *parser;
    }

    TestPlatform platform{TestDataSet::Demo()};

private:
    std::vector<std::unique_ptr<HttpMessage>> messages_;
};
}

// The user's details as the login reads them: only the auto-reply switch.
struct AutoReplyOfDetails : IMsgResult
{
    void ParseInternalResult(const web::json::value& value) override
    {
        const web::json::object& data = value.as_object();
        const auto found = data.find("isAutoReply");
        // A missing switch becomes -1, which is neither on nor off, so the test can tell an absent
        // field from a saved 0. A value that is not a number throws.
        autoReply = found == data.end() ? -1 : found->second.as_integer();
    }
    int autoReply = -1;
};

// The client takes the auto-reply switch from the user's details at every login.
TEST_F(GuiRepliesTest, TheUsersDetailsAnswerTheAutoReplySwitchAsLastSaved)
{
    // Saves on, off and on again, so a reply with a fixed value fails in at least one round
    // whatever the switch was at first.
    for (const std::string saved : {"1", "0", "1"})
    {
        ASSERT_TRUE(Ask("im/user/updateUserSetting", {{"userjid", RepliesSeller}, {"isAutoReply", saved}},
                        new HttpResultNoResult())
                        .IsHttpOk());
        auto& details = Ask("im/user/userInfo", {{"userjid", RepliesSeller}}, new AutoReplyOfDetails());
        ASSERT_TRUE(details.IsHttpOk());
        // The switch is saved as text in a form field but read back as a JSON number: "1" must
        // come back as 1.
        EXPECT_EQ(saved == "1" ? 1 : 0, details.autoReply) << "saved " << saved;
    }
}

TEST_F(GuiRepliesTest, HistoryPagesAreNewestFirstAndAnUnknownPeerHasNone)
{
    auto& count = Ask("im/chatMessage/getGroupMessagePageCount", {{"userjid", RepliesBuyer}, {"maxRow", "60"}},
                      new GroupMessageHistoryPageQueryResult(RepliesBuyer, 0));
    ASSERT_TRUE(count.IsHttpOk());
    // 300 messages at 60 rows a page make 300 / 60 = 5 pages, numbered 0 to 4 in the requests
    // below.
    EXPECT_EQ(count.GetPageCount(), 5);
    EXPECT_EQ(count.GetTotal(), 300);

    auto& newest = Ask("im/chatMessage/queryGroupMessage", {{"userjid", RepliesBuyer}, {"maxRow", "60"}, {"nowPage", "0"}},
                       new GroupMessageHistoryQueryResult(RepliesBuyer, 0));
    auto& oldest = Ask("im/chatMessage/queryGroupMessage", {{"userjid", RepliesBuyer}, {"maxRow", "60"}, {"nowPage", "4"}},
                       new GroupMessageHistoryQueryResult(RepliesBuyer, 0));
    ASSERT_EQ(newest.GetMessages().size(), 60u);
    ASSERT_EQ(oldest.GetMessages().size(), 60u);
    // Pages run from newest to oldest, but the messages inside a page run from oldest to newest.
    // So the last message of page 4 is older than the first of page 0, while the front of page 0
    // is older than its back.
    EXPECT_LT(oldest.GetMessages().back().GetTime(), newest.GetMessages().front().GetTime());
    EXPECT_LT(newest.GetMessages().front().GetTime(), newest.GetMessages().back().GetTime());
    EXPECT_EQ(newest.GetMessages().back().GetFromNickName(), wxString::FromUTF8("演示小店"));

    // With a keyword the total counts the matching messages, 25 of the 300, rather than the whole
    // history.
    auto& searched = Ask("im/chatMessage/getGroupMessagePageCount",
                         {{"userjid", RepliesBuyer}, {"maxRow", "60"}, {"keyWord", "顺丰"}},
                         new GroupMessageHistoryPageQueryResult(RepliesBuyer, 1));
    EXPECT_EQ(searched.GetTotal(), 25);

    // A peer without history is not an error: the request succeeds with an empty list. Note that
    // this path spells the field userJid, where the paging paths above use userjid.
    auto& stranger = Ask("im/chatMessage/queryDiffMessage", {{"userJid", "nobody@im.korvex.test"}, {"maxCount", "3"}},
                         new MessageSellerHistoryQueryResult("nobody@im.korvex.test"), true);
    ASSERT_TRUE(stranger.IsHttpOk());
    EXPECT_TRUE(stranger.GetMessages().empty());
}

TEST_F(GuiRepliesTest, DiffMessagesFollowTheSequenceIds)
{
    struct Case
    {
        std::vector<std::pair<const char*, std::string>> fields;
        std::vector<std::string> seqs;
    };
    // The ids run up to 300. Without beginSeq the newest are taken: 298 to 300. beginSeq is
    // exclusive, so 10 starts at 11; endSeq is inclusive, so 14 is the last. When maxCount cuts
    // the range, isReverse 0 keeps the side next to beginSeq (11, 12) and 1 keeps the newest side
    // (299, 300). The result is in ascending order in both directions.
    const std::vector<Case> cases = {
        {{{"maxCount", "3"}, {"isReverse", "0"}}, {"298", "299", "300"}},
        {{{"beginSeq", "10"}, {"maxCount", "2"}, {"isReverse", "0"}}, {"11", "12"}},
        {{{"beginSeq", "10"}, {"maxCount", "2"}, {"isReverse", "1"}}, {"299", "300"}},
        {{{"beginSeq", "10"}, {"endSeq", "14"}, {"maxCount", "60"}, {"isReverse", "1"}}, {"11", "12", "13", "14"}},
    };
    for (const Case& c : cases)
    {
        auto fields = c.fields;
        fields.push_back({"userJid", RepliesBuyer});
        auto& reply = Ask("im/chatMessage/queryDiffMessage", fields, new MessageSellerHistoryQueryResult(RepliesBuyer), true);
        std::vector<std::string> seqs;
        for (const Message& message : reply.GetMessages())
            seqs.push_back(message.GetSeqId().utf8_string());
        EXPECT_EQ(seqs, c.seqs);
    }
}

TEST_F(GuiRepliesTest, ServedBuyerRecordsOrdersAndProducts)
{
    auto& served = Ask("im/seller/getServedInfo", {{"servedJid", RepliesBuyer}}, new ServiceGetServeInfoResult(RepliesBuyer));
    EXPECT_TRUE(served.GetServeInfo().IsOk());
    EXPECT_EQ(served.GetServeInfo().GetLastServiceNickName(), wxString::FromUTF8("小助手"));
    auto& unknown = Ask("im/seller/getServedInfo", {{"servedJid", "nobody@im.korvex.test"}},
                        new ServiceGetServeInfoResult("nobody@im.korvex.test"));
    // An unknown buyer is a successful request whose record is marked as not ok, so the two levels
    // are checked apart.
    EXPECT_TRUE(unknown.IsHttpOk());
    EXPECT_FALSE(unknown.GetServeInfo().IsOk());

    auto& product = Ask("im/seller/getProductInfo", {{"servedJid", "buyer3@im.korvex.test"}},
                        new ServiceGetProductsInfoResult("buyer3@im.korvex.test"));
    ASSERT_EQ(product.GetProductsInfo().GetProducts().size(), 1u);
    EXPECT_EQ(product.GetProductsInfo().GetProducts()[0].GetPostSaleQqNumbers(), std::vector<wxString>{"800003"});

    auto& order = Ask("im/seller/getBuyerSimpleOrderInfo", {{"orderId", "O-20251203-002"}}, new HttpResultQueryOrderInfo());
    ASSERT_EQ(order.GetOrderProducts().size(), 1u);
    EXPECT_EQ(order.GetOrderReceiverTel(), "010-88886666");
    auto& missing = Ask("im/seller/getBuyerSimpleOrderInfo", {{"orderId", "O-none"}}, new HttpResultQueryOrderInfo());
    // Unlike an unknown buyer, an unknown order fails the request itself.
    EXPECT_FALSE(missing.IsHttpOk());

    auto& card = Ask("im/infoforwaiter/getProductInfoByDealId", {{"dealId", "D200"}}, new HttpResultQueryProductInfo());
    EXPECT_EQ(card.GetProductTitel(), wxString::FromUTF8("保温杯 500ml"));
    EXPECT_EQ(card.GetProductOrgPrice(), wxString::FromUTF8("¥69.00"));
    // The card's picture is there to fetch.
    const std::string picture = card.GetProductImageUrl().utf8_string();
    // rfind with position 0 can match only at the start, so this is a prefix check. It must hold
    // before the address is cut off below to leave the path.
    ASSERT_EQ(picture.rfind(platform.GetFileServer().GetAddress(), 0), 0u);
    web::http::client::http_client client(platform.GetFileServer().GetAddress());
    const auto fetched = client.request(web::http::methods::GET, picture.substr(platform.GetFileServer().GetAddress().size())).get();
    EXPECT_EQ(fetched.status_code(), 200);
    // A PNG file begins with the byte 0x89 followed by the letters PNG, so index 1 holds P. at()
    // throws if the body is shorter than that.
    EXPECT_EQ(fetched.extract_vector().get().at(1), 'P');
}

TEST_F(GuiRepliesTest, EndingAServiceAndAnsweringATransferChangeWhoServes)
{
    // The reply tells whether the buyer was being served when the call came, not the state after
    // it. The first call therefore answers true although the platform no longer lists the service,
    // and the second answers false.
    const auto end = [this](const char* buyer) {
        return Ask("im/serve/endService", {{"userJid", RepliesSeller}, {"servedJid", buyer}}, new HttpResultServeRelation())
            .IsServing();
    };
    EXPECT_TRUE(end(RepliesBuyer));
    EXPECT_FALSE(platform.IsServing(RepliesSeller, RepliesBuyer));
    EXPECT_FALSE(end(RepliesBuyer));

    struct Answer
    {
        const char* status;
        bool success;
        bool moved;
    };
    // Status 0 declines: the call succeeds and nobody moves. No status at all fails. Status 1
    // accepts, and the buyer passes to the seller. It has to come last, since the first two rounds
    // expect that the buyer has not moved.
    for (const Answer& answer : {Answer{"0", true, false}, Answer{nullptr, false, false}, Answer{"1", true, true}})
    {
        std::vector<std::pair<const char*, std::string>> fields = {
            {"serverJid", RepliesSeller}, {"oldServerJid", "helper@im.korvex.test"}, {"servedJid", "walkin@im.korvex.test"}};
        // A null status means the field is left out of the request, not sent empty.
        if (answer.status)
            fields.push_back({"status", answer.status});
        auto& taken = Ask("im/shift/takeShift", fields, new HttpResultTakeTransfer());
        EXPECT_EQ(taken.IsSuccess(), answer.success) << (answer.status ? answer.status : "no status");
        EXPECT_EQ(platform.IsServing(RepliesSeller, "walkin@im.korvex.test"), answer.moved);
    }
}

TEST_F(GuiRepliesTest, CaptchaPhoneCheckAndVersionOfTheLoginWindow)
{
    // These two requests go to the platform's other server, chosen by SERVER_KORVEX; the picture
    // address in the reply must point back to that same server.
    auto& captcha = Ask("image_captcha/generate", {{"for_type", "im"}}, new HttpResultGetCaptcha(), false, SERVER_KORVEX);
    ASSERT_TRUE(captcha.IsHttpOk());
    EXPECT_EQ(captcha.GetCaptchaImageUrl().utf8_string(), platform.GetKorvexServer().GetAddress() + "/captcha.png");
    auto& wrong = Ask("auth_by_phone_number_for_im", {{"phone_confirm_code", "000000"}},
                      new HttpResultPhoneVerifyByPhoneNum(), false, SERVER_KORVEX);
    // A wrong code is reported as status 0 with a text for the user.
    EXPECT_EQ(wrong.GetStatus(), 0);
    EXPECT_EQ(wrong.GetError(), wxString::FromUTF8("验证码错误"));

    // The demo data offers no update, which the client reads as state 0 with no address.
    auto& none = Ask("im/versioninfo/checkversionupdate", {{"version", "2.2.0_20160630_rc"}}, new QueryUpdateVerInfoResult());
    EXPECT_EQ(none.GetState(), "0");
    EXPECT_TRUE(none.GetNewUrl().empty());

    TestDataSet data = TestDataSet::Demo();
    data.update = {"2", "修复若干问题", "/packages/Shopdesk-2.3.0.bin", "package bytes"};
    // A second platform with an update runs beside the fixture's. Writing and parsing the
    // configuration again turns the client towards it, so the request below reaches this one.
    // Without the new parse the answer would still be state 0.
    TestPlatform updating(data);
    updating.WriteClientConfig();
    ClientConfig::Instance()->ParseFile("im.cfg");
    auto& forced = Ask("im/versioninfo/checkversionupdate", {}, new QueryUpdateVerInfoResult());
    EXPECT_EQ(forced.GetState(), "2");
    // The data set holds only a path; the reply must add the address of the file server that
    // offers the package.
    EXPECT_EQ(forced.GetNewUrl().utf8_string(), updating.GetFileServer().GetAddress() + "/packages/Shopdesk-2.3.0.bin");
    EXPECT_EQ(forced.GetFileHash().utf8_string(), VersionReplies::Sha1Hex("package bytes"));
    // A SHA-1 digest has 20 bytes, written as 40 hexadecimal digits.
    EXPECT_EQ(forced.GetFileHash().length(), 40u);
}

TEST(HttpTestServerScriptTest, OneShotAndSequencedAnswersComeBeforeTheStandingOne)
{
    TestPlatform platform;
    // Set before the queue on purpose: a standing reply must wait until the queued ones are used
    // up, whichever was scripted first.
    platform.GetIMServer().Answer("im/x", CannedReply::Raw(200, "standing"));
    platform.GetIMServer().AnswerSequence("im/x", {CannedReply::Raw(200, "first"), CannedReply::Raw(200, "second")});
    platform.GetIMServer().AnswerOnce("im/x", CannedReply::Raw(200, "third"));
    std::vector<std::string> bodies;
    for (int i = 0; i < 5; ++i)
    {
        web::http::client::http_client client(platform.GetIMServer().GetAddress());
        // The argument true makes extract_string accept the body whatever its content type.
        bodies.push_back(client.request(web::http::methods::GET, "/im/x").get().extract_string(true).get());
    }
    EXPECT_EQ(bodies, (std::vector<std::string>{"first", "second", "third", "standing", "standing"}));
}

TEST(HttpTestServerScriptTest, FieldsKeepTheWireOrderAndDecodeEachPair)
{
    RecordedRequest post;
    post.method = "POST";
    // Covers the edge cases in one body: a repeated name, an empty value, percent-encoded UTF-8,
    // and a closing ampersand that must not add an empty pair. With POST the fields come from the
    // body alone, so the query is ignored.
    post.body = "b=2&a=%E4%B8%AD%20x&c=&a=again&";
    post.query = "ignored=1";
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"b", "2"}, {"a", "中 x"}, {"c", ""}, {"a", "again"}};
    EXPECT_EQ(post.Fields(), expected);
    // With a repeated name the first value wins: a is "中 x", not "again". Fields() still lists
    // both.
    EXPECT_EQ(post.Field("a"), "中 x");
    EXPECT_TRUE(post.HasField("c"));
    EXPECT_FALSE(post.HasField("ignored"));
    RecordedRequest get;
    get.method = "GET";
    get.query = "userJid=b%40x&maxCount=3";
    // With GET the fields come from the query, and %40 decodes to @.
    EXPECT_EQ(get.Field("userJid"), "b@x");
}
