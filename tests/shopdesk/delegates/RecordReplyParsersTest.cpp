/*
 * Checks two parsers that are constructed with a buyer's id and turn the reply's data into a
 * record about that buyer. The rows are fed by RunParserCases in the IM envelope, and the checks
 * read the finished record. Three outcomes are kept apart: an object gives a record that is ok,
 * null gives a parsed reply whose record is not ok, and other kinds of data fail the reply.
 */
#include <gtest/gtest.h>

#include "ReplyFeeder.h"
#include "protocol/ServiceGetProductsInfoResult.h"
#include "protocol/ServiceGetServeInfoResult.h"

namespace
{
// Appears in none of the reply texts, so a record that returns it must have taken it from the
// parser's constructor.
const char* const RecordBuyer = "buyer1@im.korvex.test";

// Builds the expected list for comparison with a getter's vector. Items are converted from plain
// char, so keep them ASCII.
std::vector<wxString> RecordList(std::initializer_list<const char*> items)
{
    std::vector<wxString> list;
    for (const char* item : items)
        list.push_back(item);
    return list;
}
}

// Null is an answer without a record, not an error: the reply parses, IsOk is false and the
// buyer's id is still there. Code that reads the record must therefore test IsOk as well as the
// reply's success.
TEST(RecordReplyParsersTest, ServedBuyerNullIsNotOkAndOtherKindsFail)
{
    using Row = ParserCase<ServiceGetServeInfoResult>;
    // MakeParser builds parsers without arguments, so a lambda passes the buyer's id here.
    RunParserCases<ServiceGetServeInfoResult>([] { return std::make_unique<ServiceGetServeInfoResult>(RecordBuyer); }, {
        Row{"record",
            R"({"phone_number":"139****0000","lastservernick":"小王","loginLink":"店铺首页","device":"ANDROID",)"
            R"("lastServerTimeDesc":"3天前","isRedLastServerTime":1})",
            true,
            [](const auto& p) {
                const ServiceServeInfo info = p.GetServeInfo();
                EXPECT_TRUE(info.IsOk());
                EXPECT_EQ(info.GetUserJid(), RecordBuyer);
                EXPECT_EQ(info.GetPhoneNumber(), "139****0000");
                EXPECT_EQ(info.GetLastServiceNickName(), wxString::FromUTF8("小王"));
                // The reply's names differ from the getters': "loginLink" is read as the service
                // source and "device" as the client.
                EXPECT_EQ(info.GetServiceSource(), wxString::FromUTF8("店铺首页"));
                EXPECT_EQ(info.GetClient(), "ANDROID");
                // The row's six members are covered by the other getters, so this is the value the
                // flag has when nothing in the reply sets it.
                EXPECT_FALSE(info.GetFromMessage());
                EXPECT_EQ(info.GetLastServiceTime(), wxString::FromUTF8("3天前"));
                EXPECT_EQ(info.GetIsRedLastServerTime(), 1);
            }},
        Row{"null", "null", true,
            [](const auto& p) {
                EXPECT_FALSE(p.GetServeInfo().IsOk());
                EXPECT_EQ(p.GetServeInfo().GetUserJid(), RecordBuyer);
            }},
        Row{"wrong kinds count as absent", R"({"device":5,"isRedLastServerTime":"1","phone_number":null})", true,
            [](const auto& p) {
                EXPECT_TRUE(p.GetServeInfo().IsOk());
                EXPECT_TRUE(p.GetServeInfo().GetClient().empty());
                // The text "1" is not converted to a number. Zero is also what an absent member
                // gives, so the two cannot be told apart.
                EXPECT_EQ(p.GetServeInfo().GetIsRedLastServerTime(), 0);
                EXPECT_TRUE(p.GetServeInfo().GetPhoneNumber().empty());
            }},
        Row{"text", R"("x")", false, nullptr},
        Row{"empty array", "[]", false, nullptr},
        Row{"boolean", "false", false, nullptr},
        Row{"no data", ReplyFeeder::NoData, false, nullptr},
    });
}

// The type of "orderId" chooses the reading. A text makes the reply an order whose products stand
// in "productInfos"; otherwise the reply itself is read as one product. Inside an order, missing
// lines are accepted, but lines that are no array, or a line that is a number, fail the whole
// reply.
TEST(RecordReplyParsersTest, ProductListFromAnOrderOrFromTheReplyItself)
{
    using Row = ParserCase<ServiceGetProductsInfoResult>;
    RunParserCases<ServiceGetProductsInfoResult>([] { return std::make_unique<ServiceGetProductsInfoResult>(RecordBuyer); }, {
        Row{"order of two, one null",
            R"({"orderId":"O-1","productInfos":[{"productTitel":"保温杯","productCurPrice":"39.90",)"
            R"("productOrgPrice":"59.00","productDisCount":"6.7折","productUrl":"http://shop/p1",)"
            R"("productImageUrl":"http://img/p1.png","productImageOriginUrl":"http://img/p1o.png"},null]})",
            true,
            [](const auto& p) {
                const ServiceProductsInfo info = p.GetProductsInfo();
                EXPECT_TRUE(info.IsOk());
                EXPECT_EQ(info.GetOrderId(), "O-1");
                EXPECT_EQ(info.GetUserJid(), RecordBuyer);
                const auto products = info.GetProducts();
                // A null line keeps its place as an empty product, so two lines give two products.
                // The assertion leaves the lambda when the size is wrong, before the indexing
                // below could run past the end.
                ASSERT_EQ(products.size(), 2u);
                EXPECT_EQ(products[0].GetProductTitle(), wxString::FromUTF8("保温杯"));
                EXPECT_EQ(products[0].GetProductCurrentPrice(), "39.90");
                EXPECT_EQ(products[0].GetProductPrice(), "59.00");
                EXPECT_EQ(products[0].GetProductDiscount(), wxString::FromUTF8("6.7折"));
                EXPECT_EQ(products[0].GetProductImageOriginalUrl(), "http://img/p1o.png");
                EXPECT_TRUE(products[1].GetProductTitle().empty());
            }},
        Row{"order without its lines", R"({"orderId":"O-2"})", true,
            [](const auto& p) {
                EXPECT_TRUE(p.GetProductsInfo().IsOk());
                EXPECT_FALSE(p.GetProductsInfo().HasProducts());
            }},
        Row{"one product, contact numbers split at commas",
            R"({"productTitel":"T恤","sellerPreQq":"111,,222","sellerAfterQq":"333,"})", true,
            [](const auto& p) {
                const auto products = p.GetProductsInfo().GetProducts();
                ASSERT_EQ(products.size(), 1u);
                EXPECT_EQ(products[0].GetProductTitle(), wxString::FromUTF8("T恤"));
                // An empty part between commas is kept and one after the last comma is dropped:
                // "111,,222" gives three entries, "333," gives one.
                EXPECT_EQ(products[0].GetPreSaleQqNumbers(), RecordList({"111", "", "222"}));
                EXPECT_EQ(products[0].GetPostSaleQqNumbers(), RecordList({"333"}));
            }},
        Row{"order id a number reads the reply as one product", R"({"orderId":7,"productTitel":"x"})", true,
            [](const auto& p) {
                // The number 7 is not taken as an order id, so the reply falls to the
                // single-product reading with an empty id.
                EXPECT_TRUE(p.GetProductsInfo().GetOrderId().empty());
                EXPECT_EQ(p.GetProductsInfo().GetProducts().size(), 1u);
            }},
        Row{"null", "null", true,
            [](const auto& p) {
                EXPECT_FALSE(p.GetProductsInfo().IsOk());
                EXPECT_FALSE(p.GetProductsInfo().HasProducts());
            }},
        Row{"lines an object", R"({"orderId":"O-3","productInfos":{}})", false, nullptr},
        Row{"line a number", R"({"orderId":"O-3","productInfos":[3]})", false, nullptr},
        Row{"empty array", "[]", false, nullptr},
        Row{"text", R"("x")", false, nullptr},
    });
}
