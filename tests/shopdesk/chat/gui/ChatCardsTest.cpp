// Order and product cards in a conversation, and the order number the order page sends.
#include "ConversationPanelFixture.h"
#include "protocol/GuiMsgTypes.h"
#include "protocol/HttpResultQueryOrderInfo.h"
#include "protocol/HttpResultQueryProductInfo.h"

using namespace std::chrono_literals;

namespace
{
using web::json::value;

// Builds the server's answer for an order with one product per count. Only the first product is
// named 纯棉圆领T恤, so a test can tell whether the card shows the first item or another.
value CardOrder(const std::vector<int>& counts, const char* telephone)
{
    value order = value::object();
    for (size_t i = 0; i < counts.size(); ++i)
    {
        value item = value::object();
        item["productId"] = value::string("P-" + std::to_string(i));
        item["productName"] = value::string(i == 0 ? "纯棉圆领T恤" : "其他商品");
        item["productCurPrice"] = value::string("59.00");
        item["productCount"] = value::number(counts[i]);
        item["productImageUrl"] = value::string("http://127.0.0.1:9/p.png");
        item["productUrl"] = value::string("https://shop.korvex.test/item/100");
        order["orderProducts"][i] = item;
    }
    order["orderReceiverName"] = value::string("王小明");
    order["orderReceiverMobile"] = value::string("13912345678");
    order["orderReceiverTel"] = value::string(telephone);
    order["orderReceiverAddress"] = value::string("上海市浦东新区");
    order["orderTotalInfo1"] = value::string("¥157.90");
    order["orderTotalInfo2"] = value::string("含运费¥0.00");
    // With no counts the loop never creates the list, so an empty one is set here and the answer
    // still has the field.
    if (counts.empty())
        order["orderProducts"] = value::array();
    return order;
}
}

class ChatCardsTest : public ConversationPanelTest
{
protected:
    // An answer as the chat window hands it on, straight to the panel.
    void Hand(MSG_TYPE type, const std::vector<std::pair<wxString, wxString>>& params, IMsgResult* parser,
              const value& data)
    {
        // No request goes out: the parser is filled from the JSON first and then attached, so the
        // panel finds a finished result. Every type but MSG_GET_ORDER_INFO is treated as a
        // product.
        HttpMessage message(type);
        for (const auto& [key, text] : params)
            message.AddParam(key, text, false);
        parser->ParseInternal(data);
        message.SetMsgResult(parser);
        if (type == MSG_GET_ORDER_INFO)
            panel->ShowOrderCard(message);
        else
            panel->ShowProductCard(message);
    }

    // Shows one message and returns its item's id, which an order answer carries as msgItemId to
    // say where its card belongs.
    long ShownItem()
    {
        panel->ShowMessages({Sent(wxString::FromUTF8("请帮我看下订单"))}, true);
        return View().GetItems().back()->GetId();
    }
};

TEST_F(ChatCardsTest, AnOrderCardShowsTheFirstItemTheCountAndTheReceiver)
{
    struct Case
    {
        std::vector<int> counts;
        const char* telephone;
        const char* countText;
        const char* receiver;
    };
    // The count adds up pieces, not product lines: 1 + 2 + 3 = 6 for three products. The telephone
    // follows the mobile number after a comma, and an empty one leaves no comma behind.
    const std::vector<Case> cases = {
        {{1, 2, 3}, "", "等共 6 件商品", "收货人：王小明（13912345678）"},
        {{2}, "021-5555", "等共 2 件商品", "收货人：王小明（13912345678,021-5555）"},
    };
    for (const Case& row : cases)
    {
        // Each case gets a fresh message, so the last entry is the card of this case.
        const long item = ShownItem();
        Hand(MSG_GET_ORDER_INFO, {{"userJid", Buyer}, {"msgItemId", wxString::Format("%ld", item)}},
             new HttpResultQueryOrderInfo(), CardOrder(row.counts, row.telephone));
        const std::string shown = Entries().back();
        EXPECT_NE(shown.find("纯棉圆领T恤"), std::string::npos) << shown;
        // The other products count towards the total but are not named on the card.
        EXPECT_EQ(shown.find("其他商品"), std::string::npos) << shown;
        EXPECT_NE(shown.find(row.countText), std::string::npos) << shown;
        EXPECT_NE(shown.find(row.receiver), std::string::npos) << shown;
        EXPECT_NE(shown.find("合计：¥157.90 （含运费¥0.00）"), std::string::npos) << shown;
        EXPECT_NE(shown.find("收货地址：上海市浦东新区"), std::string::npos) << shown;
    }
}

TEST_F(ChatCardsTest, AnswersThatAreNotThisPanelsCardsChangeNothing)
{
    // The item is real and on view, so the first answer fails on its buyer alone and the second on
    // its empty product list alone.
    const long item = ShownItem();
    const std::vector<std::string> before = Entries();
    // Another buyer's order, and one for this buyer without items.
    Hand(MSG_GET_ORDER_INFO, {{"userJid", BuyerTwo}, {"msgItemId", wxString::Format("%ld", item)}},
         new HttpResultQueryOrderInfo(), CardOrder({1}, ""));
    Hand(MSG_GET_ORDER_INFO, {{"userJid", Buyer}, {"msgItemId", wxString::Format("%ld", item)}},
         new HttpResultQueryOrderInfo(), CardOrder({}, ""));
    // A product for a link this panel never drew.
    value product = value::object();
    product["productTitel"] = value::string("羊毛围巾");
    // A product answer is matched by its UUID instead of an item id, so an unknown one has no
    // place to go even though the buyer is right.
    Hand(MSG_PRODUCT_BY_KXID, {{"userjid", Buyer}, {"UUID", "never-drawn"}}, new HttpResultQueryProductInfo(),
         product);
    // Comparing all entries also catches a card added in the wrong place, not just a changed last
    // one.
    EXPECT_EQ(Entries(), before);
}

TEST_F(ChatCardsTest, TheOrderNumberGoesToTheBuyerAndItsCopyAsksForTheOrderCard)
{
    // Counted before sending, because the login and earlier traffic have already produced stanzas.
    const size_t sentBefore = SentStanzas();
    ASSERT_TRUE(chat->Conversations().SendOrderInfo(Buyer, "1", "https://x/o?a=1&b=2"));
    ASSERT_TRUE(PumpUntil([&] { return SentStanzas() > sentBefore; }, 20s));
    // The request for the order's details follows from showing the merchant's own copy, so it may
    // arrive after the stanza and needs a wait of its own. The order id is checked too, so another
    // order's request does not pass.
    ASSERT_TRUE(PumpUntil([&] {
        for (const RecordedRequest& request : platform.GetIMServer().GetRequests())
            if (request.path == "im/seller/getBuyerSimpleOrderInfo" && request.Field("orderId") == "1")
                return true;
        return false;
    }, 20s));
    const std::shared_ptr<MessageItem> copy = View().GetItems().back();
    EXPECT_TRUE(copy->GetIsMe());
}
