/*
 * Runs the parsers of four list replies (keyword answers, notice settings, shunt accounts and an
 * order card) over tables of JSON data. Each table joins its own rows with a common set of broken
 * ones, made for the name of that reply's list. The rule throughout is that a wrong shape of the
 * data, the list or an element fails the whole reply, while a field of the wrong kind inside an
 * element only falls back to empty, 0 or false.
 */
#include <gtest/gtest.h>

#include "ReplyFeeder.h"
#include "protocol/HttpResultGetKeyWordReply.h"
#include "protocol/HttpResultGetNoticeSettings.h"
#include "protocol/HttpResultGetShuntInfo.h"
#include "protocol/HttpResultQueryOrderInfo.h"

namespace
{

// The list member `key` of another kind, missing, or with an element that is not an object
// fails the reply; so does data that is not an object.
template <typename Parser>
std::vector<ParserCase<Parser>> BrokenListRows(const std::string& key)
{
    // The key is spliced into the JSON, so "accounts" gives {"accounts":null}, {"accounts":{}} and
    // so on. The text "[]" must fail too: a list written inside a string is not unpacked. None of
    // these rows parses, so their checks are null.
    return {
        {"list missing", "{}", false, nullptr},
        {"list null", R"({")" + key + R"(":null})", false, nullptr},
        {"list an object", R"({")" + key + R"(":{}})", false, nullptr},
        {"list a text", R"({")" + key + R"(":"[]"})", false, nullptr},
        {"element a number", R"({")" + key + R"(":[5]})", false, nullptr},
        {"element null", R"({")" + key + R"(":[null]})", false, nullptr},
        {"data a list", "[]", false, nullptr},
        {"data null", "null", false, nullptr},
    };
}

// Takes the rows by value and returns them with the broken ones behind, so a table can be written
// in place as the argument. The key has to be the list's name in the reply; with another one the
// rows would merely test a missing list.
template <typename Parser>
std::vector<ParserCase<Parser>> AndBroken(std::vector<ParserCase<Parser>> rows, const std::string& key)
{
    for (ParserCase<Parser>& row : BrokenListRows<Parser>(key))
        rows.push_back(row);
    return rows;
}
}

TEST(ListReplyParsersTest, KeywordRepliesInServerOrder)
{
    using Row = ParserCase<HttpResultGetKeyWordReply>;
    // A keyword sent as a number comes out empty, but its entry stays in the list. The list may be
    // empty, and its order is that of the reply.
    RunParserCases<HttpResultGetKeyWordReply>(MakeParser<HttpResultGetKeyWordReply>(), AndBroken<HttpResultGetKeyWordReply>({
        Row{"two", R"({"replymsgs":[{"msg_key":"发货","msg_value":"48小时内发货"},{"msg_key":"b","msg_value":"2"}]})", true,
            [](const auto& p) {
                const auto replies = p.GetReplyMsgs();
                ASSERT_EQ(replies.size(), 2u);
                EXPECT_EQ(replies[0].keyword, wxString::FromUTF8("发货"));
                EXPECT_EQ(replies[0].reply, wxString::FromUTF8("48小时内发货"));
                EXPECT_EQ(replies[1].keyword, "b");
            }},
        Row{"empty list", R"({"replymsgs":[]})", true, [](const auto& p) { EXPECT_TRUE(p.GetReplyMsgs().empty()); }},
        Row{"keyword a number", R"({"replymsgs":[{"msg_key":1,"msg_value":"x"}]})", true,
            [](const auto& p) { EXPECT_TRUE(p.GetReplyMsgs().at(0).keyword.empty()); }},
    }, "replymsgs"));
}

TEST(ListReplyParsersTest, NoticeSettingIsOnOnlyForTheTextOne)
{
    using Row = ParserCase<HttpResultGetNoticeSettings>;
    RunParserCases<HttpResultGetNoticeSettings>(MakeParser<HttpResultGetNoticeSettings>(), AndBroken<HttpResultGetNoticeSettings>({
        Row{"three",
            R"({"noticeSettings":[{"noticeDesc":"新订单","noticeId":"n1","noticeResult":"1"},)"
            R"({"noticeDesc":"退款","noticeId":"n2","noticeResult":"0"},{"noticeId":"n3","noticeResult":1}]})",
            true,
            [](const auto& p) {
                const auto settings = p.GetNoticeSettings();
                ASSERT_EQ(settings.size(), 3u);
                EXPECT_EQ(settings[0].description, wxString::FromUTF8("新订单"));
                EXPECT_EQ(settings[0].noticeId, "n1");
                EXPECT_TRUE(settings[0].on);
                EXPECT_FALSE(settings[1].on);
                // The third setting has the number 1 where the text "1" is wanted, so it counts as
                // off. It also lacks a description, which does not fail the reply.
                EXPECT_FALSE(settings[2].on);
            }},
        Row{"empty list", R"({"noticeSettings":[]})", true,
            [](const auto& p) { EXPECT_TRUE(p.GetNoticeSettings().empty()); }},
    }, "noticeSettings"));
}

// The flags follow the opposite rule to the notice settings: the number 1 is on, the text "1" is
// not. The reply's own status is read the same way, and a text there leaves it false without
// failing the reply.
TEST(ListReplyParsersTest, ShuntAccountsReadTheirFlagsAsOne)
{
    using Row = ParserCase<HttpResultGetShuntInfo>;
    RunParserCases<HttpResultGetShuntInfo>(MakeParser<HttpResultGetShuntInfo>(), AndBroken<HttpResultGetShuntInfo>({
        Row{"two accounts",
            R"({"status":1,"accounts":[{"sellerDistribute":1,"userJid":"a@x","externalGroupId":"g1",)"
            R"("userNickname":"小王","preSale":1,"afterSale":0},{"sellerDistribute":2,"userJid":"b@x","preSale":"1"}]})",
            true,
            [](const auto& p) {
                EXPECT_TRUE(p.GetStatus());
                const auto accounts = p.GetShuntInfos();
                ASSERT_EQ(accounts.size(), 2u);
                EXPECT_TRUE(accounts[0].distributionOn);
                EXPECT_EQ(accounts[0].userNickname, wxString::FromUTF8("小王"));
                EXPECT_EQ(accounts[0].externalGroupId, "g1");
                EXPECT_TRUE(accounts[0].preSale);
                EXPECT_FALSE(accounts[0].afterSale);
                // sellerDistribute is 2 here: it is on for exactly 1, not for just any number but
                // zero.
                EXPECT_FALSE(accounts[1].distributionOn);
                EXPECT_FALSE(accounts[1].preSale);
                // The second account has no afterSale at all, which reads as off.
                EXPECT_FALSE(accounts[1].afterSale);
            }},
        Row{"status as text", R"({"status":"1","accounts":[]})", true, [](const auto& p) { EXPECT_FALSE(p.GetStatus()); }},
    }, "accounts"));
}

// Amounts and prices are text and stay as sent, so "39.90" keeps its last zero, while the count of
// a line is a number.
TEST(ListReplyParsersTest, OrderCardWithItsLinesAndReceiver)
{
    using Row = ParserCase<HttpResultQueryOrderInfo>;
    RunParserCases<HttpResultQueryOrderInfo>(MakeParser<HttpResultQueryOrderInfo>(), AndBroken<HttpResultQueryOrderInfo>({
        Row{"order",
            R"({"orderProducts":[{"productId":"p1","productName":"保温杯","productCurPrice":"39.90","productCount":2,)"
            R"("productImageUrl":"http://img/p1.png","productUrl":"http://shop/p1"},{"productId":"p2","productCount":"3"}],)"
            R"("orderAmount":"79.80","orderPostage":"0.00","orderReceiverName":"李雷","orderReceiverMobile":"13900000000",)"
            R"("orderReceiverTel":"010-1","orderReceiverAddress":"北京市","orderTotalInfo1":"共2件","orderTotalInfo2":"实付79.80"})",
            true,
            [](const auto& p) {
                const auto products = p.GetOrderProducts();
                ASSERT_EQ(products.size(), 2u);
                EXPECT_EQ(products[0].productName, wxString::FromUTF8("保温杯"));
                EXPECT_EQ(products[0].currentPrice, "39.90");
                EXPECT_EQ(products[0].count, 2);
                EXPECT_EQ(products[0].productUrl, "http://shop/p1");
                // The count came as the text "3" and is not converted; the line is kept with 0.
                EXPECT_EQ(products[1].count, 0);
                EXPECT_EQ(p.GetOrderAmount(), "79.80");
                EXPECT_EQ(p.GetOrderReceiverName(), wxString::FromUTF8("李雷"));
                EXPECT_EQ(p.GetOrderReceiverMobile(), "13900000000");
                EXPECT_EQ(p.GetOrderReceiverTel(), "010-1");
                EXPECT_EQ(p.GetOrderReceiverAddress(), wxString::FromUTF8("北京市"));
                EXPECT_EQ(p.GetOrderTotalInfo2(), wxString::FromUTF8("实付79.80"));
            }},
        Row{"no lines", R"({"orderProducts":[],"orderAmount":5})", true,
            [](const auto& p) {
                // An order without lines is valid as long as the list is there. Its amount is the
                // number 5 instead of text and therefore reads as empty.
                EXPECT_TRUE(p.GetOrderProducts().empty());
                EXPECT_TRUE(p.GetOrderAmount().empty());
            }},
    }, "orderProducts"));
}
