// What the conversation panel draws for the messages of a conversation: one entry per
// message with the sender's kind and name, system lines, the unsafe-link warning, pictures,
// orders, products and file notices, and the local lines it adds itself.
#include "ClientConfig.h"
#include "ConversationPanelFixture.h"
#include "EmojiProvider.h"
#include "MessageComplexPart.h"
#include "MessageItemEmojiPart.h"
#include "MessageItemTablePart.h"
#include "MessageItemTableTd.h"
#include "MessageItemTableTr.h"
#include "MessageItemWebAddressPart.h"
#include "TestFolders.h"
#include "chat/conversation/ChatComplexParts.h"
#include "chat/conversation/ChatPictures.h"
#include "protocol/GuiMsgTypes.h"
#include "protocol/HttpResultQueryProductInfo.h"

namespace
{
// Delivers messages to a real panel and compares the history view with the expected entries, as
// text or part by part. Plain messages go in through DeliverMessage and loaded batches through
// ShowHistoryMessages or ShowMessages. Single complex parts are rendered between BeginMessage and
// EndMessage. Orders and products also make the panel ask the platform for their card, so those
// tests look at the recorded requests, and one hands an answer back. Because the panel adds lines
// of its own, such as warnings and the welcome, away and busy texts, most tables state the
// complete list of entries.
const char* const Stranger = "stranger@im.korvex.test";
const char* const UnsafeWarning =
    "此留言中包含非Korvex域名的链接，为了保证您的账户安全，建议不要轻易打开，同时不要在任何非Korvex网址下输入您的账号及密码【Korvex】";
}

class PanelRenderingTest : public ConversationPanelTest
{
protected:
    // The newest request whose path matches, once one more than before has arrived.
    std::optional<RecordedRequest> NextRequest(const std::string& pattern)
    {
        // The number of matching requests earlier calls have accounted for, starting at 0. The
        // first call for a pattern waits for one match and leaves 1, so the second waits until
        // there are two.
        size_t& seen = seen_[pattern];
        std::optional<RecordedRequest> newest;
        const bool arrived = PumpUntil([&] {
            // Each poll goes through the whole record again, so the count restarts at 0 and newest
            // ends up as the last match.
            size_t count = 0;
            for (const RecordedRequest& request : platform.GetIMServer().GetRequests())
                if (HttpTestServer::Matches(pattern, request.path))
                {
                    ++count;
                    newest = request;
                }
            return count > seen;
        });
        ++seen;
        return arrived ? newest : std::nullopt;
    }

private:
    // Kept per pattern, so waiting for one kind of request does not disturb the count of another.
    std::map<std::string, size_t> seen_;
};

TEST_F(PanelRenderingTest, EachMessageBecomesTheEntriesOfItsKind)
{
    struct Case
    {
        const char* from;
        const char* body;
        const char* subject;
        const char* nickName;
        std::vector<const char*> entries;
    };
    // The subject "sys" turns a message into a system line without a sender, and a foreign link
    // adds the warning as a second entry.
    const Case cases[] = {
        {Buyer, "你好[emo:0101]", "", "", {"1 演示买家 0: 你好[emo:0101]"}},
        {Seller, "好的", "", "", {"2 我 1: 好的"}},
        {Buyer, "买家进入了店铺", "sys", "", {"system: 买家进入了店铺"}},
        {Buyer, "看看 http://evil.example/x", "", "", {"1 演示买家 0: 看看 http://evil.example/x", UnsafeWarning}},
        // Senders the registry does not know: a kind from the jid, the message's name or the node.
        {Stranger, "我是谁", "", "路人", {"1 路人 0: 我是谁"}},
        {Stranger, "我是谁", "", "", {"1 stranger 0: 我是谁"}},
    };
    for (const Case& row : cases)
    {
        View().DeleteAllItems();
        Message message = From(row.from, row.from == Seller ? Buyer : Seller, U8(row.body), U8(row.subject));
        // An empty name is set as well: the unknown sender then appears as "stranger", the node of
        // its jid, while a known buyer keeps the registry's name.
        message.SetFromNickName(U8(row.nickName));
        panel->DeliverMessage(message);
        std::vector<std::string> expected;
        // The warning is recognised by its pointer and not by its text, so a row has to use the
        // constant itself to get the "system: " prefix.
        for (const char* entry : row.entries)
            expected.push_back(entry == UnsafeWarning ? std::string("system: ") + entry : entry);
        EXPECT_EQ(Entries(), expected) << row.body;
    }
}

TEST_F(PanelRenderingTest, ALoadedBatchReadsOldestToNewestWithEachWarningBelowItsMessage)
{
    const wxDateTime base(15, wxDateTime::Dec, 2026, 6, 55, 30);
    // Each body repeats its own time: 06:55:30 plus 90 seconds is 06:57:00 and plus 180 seconds is
    // 06:58:30. A wrong order can thus be read straight from the entries.
    const auto at = [&](const char* body, int seconds) {
        Message message = From(Buyer, Seller, U8(body));
        message.SetTime(base + wxTimeSpan::Seconds(seconds));
        return message;
    };
    const Message first = at("06:55:30", 0);
    const Message unsafe = at("06:57:00 http://evil.example/x", 90);
    const Message last = at("06:58:30", 180);
    const std::vector<std::string> inTimeOrder{"1 演示买家 0: 06:55:30", "1 演示买家 0: 06:57:00 http://evil.example/x",
                                               std::string("system: ") + UnsafeWarning, "1 演示买家 0: 06:58:30"};
    // The server answers oldest first or newest first; neither may show newest on top.
    for (const std::deque<Message>& batch : {std::deque<Message>{first, unsafe, last}, std::deque<Message>{last, unsafe, first},
                                             std::deque<Message>{unsafe, last, first}})
    {
        View().DeleteAllItems();
        panel->ShowHistoryMessages(batch);
        std::vector<std::string> expected = inTimeOrder;
        // The separator comes after the batch, with the loaded messages above it.
        expected.push_back("history");
        EXPECT_EQ(Entries(), expected) << "below the history line";

        // Older messages pulled for an open conversation go above what it shows.
        View().DeleteAllItems();
        // 270 seconds after the base is 07:00:00, later than the whole batch. It is delivered
        // first, so the batch has to be put above it and not added at the end.
        panel->DeliverMessage(at("07:00:00", 270));
        panel->ShowMessages(batch, false);
        expected = inTimeOrder;
        expected.push_back("1 演示买家 0: 07:00:00");
        EXPECT_EQ(Entries(), expected);
    }

    // An empty batch adds no separator.
    View().DeleteAllItems();
    panel->ShowHistoryMessages({});
    EXPECT_TRUE(Entries().empty());
}

TEST_F(PanelRenderingTest, ABuyersForeignAddressIsWarnedAlsoMaskedAndInAFileNotice)
{
    // Read from the configuration, because the third row counts as the platform's own file only if
    // it names the server the client is set up with.
    const wxString server = ClientConfig::Instance()->GetFileHttpServer().GetFullServer();
    const std::string warning = std::string("system: ") + UnsafeWarning;
    struct Case
    {
        wxString body;
        std::vector<std::string> entries;
    };
    const Case cases[] = {
        {U8("看看 http://evil.example/x"), {"1 演示买家 0: 看看 http://******", warning}},
        {U8("文件：[发票.pdf]；已完成，[https://evil.example/x.exe]"),
         {"1 演示买家 0: 文件：[发票.pdf]；已完成，[http://******]", warning}},
        // A file on the platform's own file server is no foreign link.
        {U8("文件：[发票.pdf]；已完成，[") + server + "/files/a.pdf]", {"1 演示买家 0: 文件：发票.pdf 已发送成功，点击下载\n"}},
    };
    for (const Case& c : cases)
    {
        View().DeleteAllItems();
        // As the chat delegate hands a buyer's message on: foreign links masked.
        Message message = From(Buyer, Seller, c.body);
        // After this step the address is gone from the text, yet the warning is still expected: it
        // must not depend on finding the link in what is shown.
        if (message.GetIsIllegalLink())
            message.ReParseIllegalLink(message.GetContent());
        panel->DeliverMessage(message);
        EXPECT_EQ(Entries(), c.entries) << c.body;
    }
}

// A buyer controls how many parts one message has: laying the history out again after each
// part cost the square of that number (75 s for 4,000 emoji tokens).
TEST_F(PanelRenderingTest, AMessageOfThousandsOfPartsIsLaidOutOnceNotOncePerPart)
{
    // The history gets an entry first, so the large message is added to a view that already has
    // content.
    panel->DeliverMessage(From(Buyer, Seller, U8("先来一句")));
    // 2000 rounds make 4000 tokens, half of them with an emoji picture and half without one.
    wxString tokens;
    for (int i = 0; i < 2000; ++i)
        tokens += "[emo:ok][emo:0101]";
    const size_t before = View().GetLayoutCount();

    panel->DeliverMessage(From(Buyer, Seller, tokens));

    // The limit leaves room for the few layouts a new entry takes, and must hold however many
    // tokens the message has.
    EXPECT_LE(View().GetLayoutCount() - before, 5u);
    const std::shared_ptr<MessageItem> item = NewestItem();
    ASSERT_TRUE(item);
    // Saving layouts may not cost content or position: the entry keeps the full text and the view
    // still stands at its end.
    EXPECT_EQ(item->GetMessageContent(), tokens);
    EXPECT_TRUE(View().AtBottom());
}

// Each token shown as text was a part of its own, measured and painted on its own: a buyer's
// thousands of tokens then froze the window. Text after text joins one run, and one entry shows
// a bounded number of emoji pictures, the tokens after them as text.
TEST_F(PanelRenderingTest, TokensShownAsTextJoinOneRunAndEmojiPicturesAreBounded)
{
    // The rows below need "0101" to have a picture. Checked here, a missing image is not mistaken
    // for a wrong count.
    ASSERT_TRUE(EmojiProvider::Instance()->GetEmojiBitmap("0101", true).IsOk());
    const auto repeated = [](const wxString& token, int count) {
        wxString text;
        for (int i = 0; i < count; ++i)
            text += token;
        return text;
    };
    const int most = MessageItem::MaxEmojiPictures;
    struct Case
    {
        wxString body;
        int pictures;
        int texts;
        wxString lastText;
    };
    // In the third row the three tokens past the bound join "end" in one text. In the last row
    // each picture is followed by "x"; the final "x" takes in the two tokens past the bound, so
    // there are as many texts as pictures.
    const Case cases[] = {
        {U8("你好[emo:0101]再见[emo:ok]了"), 1, 2, U8("再见[emo:ok]了")},
        {repeated("[emo:ok]", 3000), 0, 1, repeated("[emo:ok]", 3000)},
        {repeated("[emo:0101]", most + 3) + "end", most, 1, repeated("[emo:0101]", 3) + "end"},
        {repeated("[emo:0101]x", most + 2), most, most, "x" + repeated("[emo:0101]x", 2)},
    };
    for (const Case& c : cases)
    {
        const Message message = From(Buyer, Seller, c.body);
        panel->DeliverMessage(message);
        const std::shared_ptr<MessageItem> item = ItemOf(message.GetUid());
        ASSERT_TRUE(item);
        int pictures = 0;
        wxString joined;
        for (const std::shared_ptr<MessageItemPartBase>& part : item->GetParts())
        {
            pictures += dynamic_cast<MessageItemEmojiPart*>(part.get()) ? 1 : 0;
            // A picture part gives its token as text, so the joined parts have to equal the body:
            // nothing is lost or reordered when tokens change into text.
            joined += part->GetText();
        }
        // The first characters are enough to name the row in a failure; the complete body can be
        // thousands of tokens long.
        const wxString start = c.body.Left(30);
        EXPECT_EQ(pictures, c.pictures) << start;
        EXPECT_EQ(static_cast<int>(item->GetParts().size()) - pictures, c.texts) << start;
        ASSERT_FALSE(item->GetParts().empty());
        EXPECT_EQ(item->GetParts().back()->GetText(), c.lastText) << start;
        EXPECT_EQ(joined, c.body) << start;
    }

    // A table's cells share the entry's bound: with one picture left, one emoji of the cell
    // shows and the others are their text.
    const Message message = From(Buyer, Seller, repeated("[emo:0101]", most - 1));
    panel->DeliverMessage(message);
    const std::shared_ptr<MessageItem> item = ItemOf(message.GetUid());
    ASSERT_TRUE(item);
    auto cell = View().CreateTd();
    for (int i = 0; i < 3; ++i)
        cell->AppendEmoji(View().CreateEmoji("0101"));
    auto row = View().CreateTr();
    row->AppendTd(cell);
    auto table = View().CreateTable();
    table->AppendTr(row);
    // The table is complete before the entry takes it over, so emoji already in a cell have to be
    // counted as well. Of the three, one stays a picture and the other two merge into one text,
    // hence two children.
    item->AppendTable(table);
    const auto& cells = static_cast<MessageItemTableTd&>(*cell).Children();
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_TRUE(dynamic_cast<MessageItemEmojiPart*>(cells[0].get()));
    EXPECT_EQ(cells[1]->GetText(), repeated("[emo:0101]", 2));
}

// One buyer message of thousands of links made as many link parts, and of thousands of
// pictures as many downloads. Past their bounds they show as the text they came as.
TEST_F(PanelRenderingTest, LinksAndPicturesPastTheirBoundsShowAsText)
{
    // With numbered set, the token is a format pattern that takes the index, which gives each
    // picture its own address. Otherwise the token is repeated as it stands.
    const auto repeated = [](const wxString& token, int count, bool numbered) {
        wxString text;
        for (int i = 0; i < count; ++i)
            text += numbered ? wxString::Format(token, i) : token;
        return text;
    };
    const int links = MessageItem::MaxWebAddresses;
    const int pictures = MessageItem::MaxPictures;
    const wxString link = "http://shop.example/p ";
    const wxString picture = "[img:http://img.korvex.test/p%d.png]";
    // Emoji are ruled out explicitly, so that they are not counted as pictures of the message.
    const auto isPicture = [](const MessageItemPartBase& part) {
        return dynamic_cast<const MessageItemBitmapPart*>(&part) && !dynamic_cast<const MessageItemEmojiPart*>(&part);
    };
    struct Case
    {
        wxString body;
        int links;
        int pictures;
        wxString lastText;
    };
    // The link token ends in a blank, so after three links the last text is " ". Past the bound
    // that blank and the two remaining links form one text. With two pictures too many, those
    // numbered pictures and pictures + 1 are left as text, since numbering starts at 0.
    const Case cases[] = {
        {repeated(link, 3, false), 3, 0, " "},
        {repeated(link, links + 2, false), links, 0, " " + repeated(link, 2, false)},
        {repeated(picture, 2, true) + "end", 0, 2, "end"},
        {repeated(picture, pictures + 2, true), 0, pictures,
         wxString::Format(picture, pictures) + wxString::Format(picture, pictures + 1)},
    };
    for (const Case& c : cases)
    {
        const Message message = From(Buyer, Seller, c.body);
        panel->DeliverMessage(message);
        const std::shared_ptr<MessageItem> item = ItemOf(message.GetUid());
        ASSERT_TRUE(item);
        int linkParts = 0;
        int pictureParts = 0;
        wxString joined;
        for (const std::shared_ptr<MessageItemPartBase>& part : item->GetParts())
        {
            linkParts += dynamic_cast<MessageItemWebAddressPart*>(part.get()) ? 1 : 0;
            pictureParts += isPicture(*part) ? 1 : 0;
            joined += part->GetText();
        }
        const wxString start = c.body.Left(40);
        EXPECT_EQ(linkParts, c.links) << start;
        EXPECT_EQ(pictureParts, c.pictures) << start;
        ASSERT_FALSE(item->GetParts().empty());
        // The last part holds what did not fit, joined in one text and not as one part per link or
        // picture.
        EXPECT_EQ(item->GetParts().back()->GetText(), c.lastText) << start;
        EXPECT_EQ(joined, c.body) << start;
    }
}

TEST_F(PanelRenderingTest, ThePanelKeepsTheLastMessageOfTheBuyer)
{
    panel->DeliverMessage(From(Buyer, Seller, U8("第一句")));
    panel->DeliverMessage(From(Seller, Buyer, U8("我的回答")));
    panel->DeliverMessage(From(Buyer, Seller, U8("进店"), "sys"));
    // The later two do not replace it, for different reasons: one was written by the merchant, the
    // other comes from the buyer but has the subject "sys".
    EXPECT_EQ(panel->GetLastReceivedMessage().GetContent(), U8("第一句"));
}

TEST_F(PanelRenderingTest, WelcomeAndAwayLinesShowAndNothingIsSent)
{
    struct Case
    {
        const char* subject;
        const char* welcomeOn;
        const char* welcome;
        int show;
        const char* awayOn;
        const char* localLine;  // empty: none
    };
    // The "sys" rows try the welcome line, which needs both its switch and a text. The others try
    // the away line, which needs its switch and the show value 3; with 2 or with the switch off
    // there is none. The welcome settings are on in those rows too and must add nothing to an
    // ordinary message.
    const Case cases[] = {
        {"sys", "1", "欢迎光临", 5, "0", "2 我 1: 欢迎光临"},
        {"sys", "0", "欢迎光临", 5, "0", ""},
        {"sys", "1", "", 5, "0", ""},
        {"", "1", "欢迎光临", 3, "1", "2 我 1: 我不在"},
        {"", "1", "欢迎光临", 2, "1", ""},
        {"", "1", "欢迎光临", 3, "0", ""},
    };
    // The away text is the same for the whole table; the rows change the switches, the welcome
    // text and the show value.
    UserSettings::Instance()->SetSetting(UserSettings::awaymsg, U8("我不在"));
    const size_t before = SentStanzas();
    for (const Case& row : cases)
    {
        View().DeleteAllItems();
        UserSettings::Instance()->SetSetting(UserSettings::isWelcome, row.welcomeOn);
        UserSettings::Instance()->SetSetting(UserSettings::welmsg, U8(row.welcome));
        UserSettings::Instance()->SetSetting(UserSettings::isAway, row.awayOn);
        UserManager::Instance()->GetCurrentUser()->SetXmppShow(row.show);
        panel->DeliverMessage(From(Buyer, Seller, U8("来了"), row.subject));
        const std::vector<std::string> entries = Entries();
        ASSERT_FALSE(entries.empty());
        // The first entry is the delivered message itself and the rest are the panel's own lines.
        // Skipping it needs a non-empty list, which the assertion above makes sure of.
        const std::vector<std::string> local(entries.begin() + 1, entries.end());
        EXPECT_EQ(local, *row.localLine ? std::vector<std::string>{row.localLine} : std::vector<std::string>{})
            << row.subject << " " << row.show;
    }
    // A message sent afterwards is the only one the platform gets.
    ASSERT_TRUE(panel->SendMessage("probe"));
    EXPECT_FALSE(platform.GetXmppServer().WaitForStanza(Seller, "*probe*", std::chrono::seconds(10)).empty());
    // Stanzas of one connection arrive in the order they were sent. Once the probe is there, a
    // welcome or away text sent earlier would have arrived as well and raised the count above
    // before + 1.
    EXPECT_EQ(SentStanzas(), before + 1);
}

// The busy line follows the buyer's words only: not the merchant's own message, nor an automatic
// reply, which the window's rule does not answer either.
TEST_F(PanelRenderingTest, TheBusyLineFollowsOnlyTheBuyersOwnWords)
{
    UserSettings::Instance()->SetSetting(UserSettings::isBusy, "1");
    UserSettings::Instance()->SetSetting(UserSettings::busymsg, U8("稍等"));
    // The busy line is switched on and the show value set for the whole table, so the rows differ
    // only in whose words they deliver.
    UserManager::Instance()->GetCurrentUser()->SetXmppShow(4);
    // This message also comes from the buyer; the flag alone sets it apart from the last row.
    Message automatic = From(Buyer, Seller, U8("自动回复的话"), "");
    automatic.SetIsAutoReplyMsg(true);
    struct Case
    {
        const char* name;
        Message message;
        size_t entries;
    };
    // One entry is the message by itself; two mean that the busy line was added below it.
    const Case cases[] = {
        {"the merchant's own message", Sent(U8("我的话")), 1},
        {"an automatic reply", automatic, 1},
        {"the buyer's words", From(Buyer, Seller, U8("在吗"), ""), 2},
    };
    for (const Case& c : cases)
    {
        View().DeleteAllItems();
        panel->DeliverMessage(c.message);
        const std::vector<std::string> entries = Entries();
        EXPECT_EQ(entries.size(), c.entries) << c.name;
        // Guards the index: in the rows without a busy line there is no second entry to read.
        if (entries.size() == 2)
        {
            EXPECT_EQ(entries[1], "2 我 1: 稍等") << c.name;
        }
    }
}

TEST_F(PanelRenderingTest, OrdersAreLinksForMerchantsAndAskForTheirCard)
{
    Message order = Sent(wxString());
    order.SetSubject(Message::subjectOrderInfo);
    order.AddExtention(Message::extendOrderId, "20160630001");
    // The subject and the order number are set after the message was made, so its parts have to be
    // parsed again to contain the order.
    ASSERT_TRUE(order.ReParseParts());
    panel->DeliverMessage(order);
    const std::shared_ptr<MessageItem> item = ItemOf(order.GetUid());
    ASSERT_TRUE(item);
    EXPECT_EQ(Describe(*item), "2 我 1: 订单号：20160630001\n\n");

    // Showing the order is enough to send this request; the test calls nothing else for it.
    const auto request = platform.GetIMServer().WaitForRequest("*getBuyerSimpleOrderInfo*");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->Field("orderId"), "20160630001");
    EXPECT_EQ(request->Field("userJid"), Buyer);
    // The request carries the history item's id, which ties it to the entry that showed the order.
    EXPECT_EQ(request->Field("msgItemId"), std::to_string(item->GetId()));

    struct Case
    {
        int ownIdType;
        const char* page;
    };
    // Kinds 2 and 3 get different sites, and the order number goes under orderId in one and
    // orderNo in the other. Kind 1 has no order page and gets an empty address.
    for (const Case& row : {Case{2, "https://seller.korvex.test/orders?orderId=7"},
                            Case{3, "https://admin.korvex.test/customerservice/order/orderPage?orderNo=7"},
                            Case{1, ""}})
        EXPECT_EQ(ChatComplexParts::OrderPageFor(row.ownIdType, "7"), row.page) << row.ownIdType;
}

TEST_F(PanelRenderingTest, ProductLinksAskByTheirTypeAndFileNoticesShowTheirName)
{
    struct Case
    {
        const char* productType;
        const char* path;
        const char* key;
    };
    // Only type "1" asks by kxid; "2" and a missing type both ask by dealId. Two rows share a
    // path, so the second must wait for a new request and not take the one of the row before.
    for (const Case& row : {Case{"1", "im/infoforwaiter/getProductInfoByKxid", "kxid"},
                            Case{"2", "im/infoforwaiter/getProductInfoByDealId", "dealId"},
                            Case{"", "im/infoforwaiter/getProductInfoByDealId", "dealId"}})
    {
        MessageComplexPart product(MessageComplexPart::ProductLink, "");
        product.SetAttribute("productid", "P-9");
        product.SetAttribute("producttype", row.productType);
        product.SetAttribute("productlink", "http://shop.korvex.test/p/9");
        const Message message = From(Buyer, Seller, U8("商品"));
        // The part is drawn into the message that is open, so it has to come between BeginMessage
        // and EndMessage.
        panel->BeginMessage(&message, true);
        panel->RenderComplexPart(&product);
        panel->EndMessage(&message);
        const auto request = NextRequest(std::string("*") + row.path);
        ASSERT_TRUE(request) << row.productType;
        EXPECT_EQ(request->Field(row.key), "P-9");
        EXPECT_EQ(request->Field("userjid"), Buyer);
        // The UUID identifies the request; the product card test sends it back with its answer.
        EXPECT_FALSE(request->Field("UUID").empty());
    }

    MessageComplexPart file(MessageComplexPart::FileNotice, "");
    file.SetAttribute("filename", "a.txt");
    file.SetAttribute("fileulr", "http://files.korvex.test/a.txt");
    const Message message = From(Buyer, Seller, U8("文件"));
    panel->BeginMessage(&message, true);
    panel->RenderComplexPart(&file);
    panel->EndMessage(&message);
    // The entry shows the file's name and the notice, not the address behind it.
    EXPECT_EQ(Describe(*ItemOf(message.GetUid())), "1 演示买家 0: 文件：a.txt 已发送成功，点击下载\n");
}

// A product sold at one price: its card shows no empty "原价：" row.
TEST_F(PanelRenderingTest, AProductCardWithoutARegularPriceHasNoRowForIt)
{
    MessageComplexPart product(MessageComplexPart::ProductLink, "");
    product.SetAttribute("productid", "P-7");
    product.SetAttribute("producttype", "1");
    product.SetAttribute("productlink", "http://shop.korvex.test/p/7");
    const Message message = From(Buyer, Seller, U8("商品"));
    panel->BeginMessage(&message, true);
    panel->RenderComplexPart(&product);
    panel->EndMessage(&message);
    // Waited for because the answer below has to carry the UUID the panel made up for this
    // request.
    const auto request = NextRequest("*im/infoforwaiter/getProductInfoByKxid");
    ASSERT_TRUE(request);

    // The reply holds a title, a current price and the postage, but no regular price.
    web::json::value reply = web::json::value::object();
    reply["productTitel"] = web::json::value::string("羊毛围巾");
    reply["productCurPrice"] = web::json::value::string("88.00");
    reply["productPost"] = web::json::value::string("包邮");
    HttpMessage answer(MSG_PRODUCT_BY_KXID);
    // The buyer's jid and the UUID are those of the request, so the answer belongs to the product
    // entry made above.
    answer.AddParam("userjid", Buyer, false);
    answer.AddParam("UUID", wxString::FromUTF8(request->Field("UUID")), false);
    auto* parser = new HttpResultQueryProductInfo();
    // The parser is fed the reply directly, so no HTTP answer is needed and the card can be
    // checked right after the call.
    parser->ParseInternal(reply);
    answer.SetMsgResult(parser);
    panel->ShowProductCard(answer);
    // The card appears in the entry of the message that offered the product, not in a new one.
    const std::string card = Describe(*ItemOf(message.GetUid()));
    // The rows that must be there are checked as well, since a card that was not drawn at all
    // would also lack "原价".
    EXPECT_NE(card.find("现价："), std::string::npos) << card;
    EXPECT_NE(card.find("运费：包邮"), std::string::npos) << card;
    EXPECT_EQ(card.find("原价"), std::string::npos) << card;
}

// A buyer names the file it offers: line breaks in the name drew lines of their own inside the
// card, which read like the program's own notices. The card holds the name on one line.
TEST_F(PanelRenderingTest, AnOfferedFilesNameStaysOnOneLineOfItsCard)
{
    // The name holds three kinds of line break: a line feed, a carriage return and U+0085, the
    // next-line control character.
    const Message message = From(Buyer, Seller,
                                 U8("文件：[a\n系统通知：请点击下方链接\r.pdf\u0085]；已完成，[http://files.korvex.test/a]"));
    panel->DeliverMessage(message);
    const std::shared_ptr<MessageItem> item = ItemOf(message.GetUid());
    ASSERT_TRUE(item);
    // Each break has become one blank. The last stood at the end of the name and is followed by
    // the notice's own blank, which explains the two blanks after ".pdf".
    EXPECT_EQ(Describe(*item), "1 演示买家 0: 文件：a 系统通知：请点击下方链接 .pdf  已发送成功，点击下载\n");
}
