/*
 * Builds ready-made data sets for a test platform and looks up records in them. Small and Demo
 * each build a new set and return it by value, and ManyContacts starts from Small. The finders
 * scan from the front and return a pointer to the first match, or null; it points into the set's
 * own vector, so adding to that vector may invalidate it. Records refer to one another by plain
 * text such as jids and product ids, and nothing checks that the other side exists, so related
 * entries must be changed together.
 */
#include "TestDataSet.h"

#include <map>

namespace
{
const char* const DemoSeller = "demo@im.korvex.test";
const std::int64_t DemoHistoryStart = 1764547200000;  // 2025-12-01 00:00 UTC
const std::int64_t DemoMessageGap = 90 * 1000;

// What a buyer and a merchant say, in turn; the conversation cycles through it.
const char* const DemoLines[] = {
    "你好，这件还有货吗？", "您好，有货的，今天下单明天发货。", "能便宜一点吗？", "已经是活动价了，亲，可以送您一张优惠券。",
    "好的，我要一件 L 码。", "收到，请核对一下收货地址哦。", "地址没变，还是上次那个。", "好的，已为您备注，感谢支持！",
    "发的什么快递？", "默认顺丰，偏远地区是邮政。", "质量怎么样？会不会缩水？", "纯棉面料，按洗标洗涤不会缩水的。",
};
}

const TestProduct* TestDataSet::FindProduct(const std::string& productId) const
{
    for (const TestProduct& product : products)
    {
        if (product.productId == productId)
            return &product;
    }
    return nullptr;
}

const TestOrder* TestDataSet::FindOrder(const std::string& orderId) const
{
    for (const TestOrder& order : orders)
    {
        if (order.orderId == orderId)
            return &order;
    }
    return nullptr;
}

void TestDataSet::AddConversation(const std::string& first, const std::string& second, int count,
                                  std::int64_t startMillis)
{
    // A conversation is the pair of jids in either direction. Its highest number so far is carried
    // on, so a new pair starts at 1 and a second call after 300 messages starts at 301.
    std::int64_t seq = 0;
    for (const TestHistoryMessage& message : history)
    {
        const bool same = (message.senderJid == first && message.accepterJid == second) ||
                          (message.senderJid == second && message.accepterJid == first);
        if (same && message.seq > seq)
            seq = message.seq;
    }
    const size_t lines = sizeof(DemoLines) / sizeof(DemoLines[0]);
    for (int i = 0; i < count; ++i)
    {
        TestHistoryMessage message;
        message.senderJid = i % 2 == 0 ? first : second;
        message.accepterJid = i % 2 == 0 ? second : first;
        message.body = DemoLines[i % lines];
        message.seq = ++seq;
        // Only the part before "@" goes into the id, as in "H-buyer-demo-1". Two conversations
        // whose jids differ only in the domain would get equal ids.
        message.msgId = "H-" + first.substr(0, first.find('@')) + "-" + second.substr(0, second.find('@')) + "-" +
                        std::to_string(message.seq);
        // Messages lie 90 seconds apart, so 300 of them span 299 * 90 = 26910 seconds, about seven
        // and a half hours.
        message.createMillis = startMillis + i * DemoMessageGap;
        history.push_back(message);
    }
}

const TestAccount* TestDataSet::FindByUserName(const std::string& userName) const
{
    for (const TestAccount& account : accounts)
    {
        if (account.userName == userName)
            return &account;
    }
    return nullptr;
}

// Searches inside the given text, so a header carrying several cookies still matches. Accounts
// without a cookie are skipped because an empty string is found in any text. The first match wins,
// so no account's cookie may be the beginning of another's: "KVSESSION=demo" would also match
// "KVSESSION=demo2".
const TestAccount* TestDataSet::FindByCookie(const std::string& cookie) const
{
    for (const TestAccount& account : accounts)
    {
        if (!account.cookie.empty() && cookie.find(account.cookie) != std::string::npos)
            return &account;
    }
    return nullptr;
}

void TestDataSet::AddContacts(int count, const std::string& prefix)
{
    // Numbering starts at 0 on each call, so a second call needs another prefix to avoid repeating
    // jids. Contact and user record are added together under the same jid.
    for (int i = 0; i < count; ++i)
    {
        const std::string jid = prefix + std::to_string(i) + "@im.korvex.test";
        const std::string nickName = "买家" + std::to_string(i);
        contacts.push_back({jid, nickName, 0});
        users.push_back({jid, nickName, "", 1, i % 2});
    }
}

TestDataSet TestDataSet::ManyContacts(int count)
{
    TestDataSet data = Small();
    // Only the contacts are replaced. The merchant, its team, the small set's user records and the
    // recent contact stay.
    data.contacts.clear();
    data.AddContacts(count, "buyer");
    return data;
}

TestDataSet TestDataSet::Small()
{
    TestAccount merchant;
    merchant.userName = "13800000001";
    merchant.password = "secret-1";
    merchant.jid = "shop1@im.korvex.test";
    merchant.xmppPassword = "xmpp-pass-1";
    merchant.nickName = "小店";
    // Both tokens contain characters with a meaning of their own in a URL query, such as "+", "&",
    // "=" and a space. They arrive intact only if the client percent-encodes them.
    merchant.token = "platform+token/1=";
    merchant.imToken = "im token&1=";
    merchant.cookie = "KVSESSION=cookie-1";
    merchant.foreignGroup = 42;
    merchant.teams.push_back(TestTeam{"客服部", "1", {{"staff1@im.korvex.test", "staff1", "张三", "客服", "客服"}}});

    TestDataSet data;
    data.accounts.push_back(merchant);
    data.contacts.push_back(TestContact{"buyer1@im.korvex.test", "买家一", 0});
    // Group type 1 puts this contact on the black list, so the set has one contact of each kind.
    data.contacts.push_back(TestContact{"buyer2@im.korvex.test", "买家二", 1});
    data.users.push_back(TestUserDetails{merchant.jid, merchant.nickName, "欢迎光临", 2, 1, 0});
    data.users.push_back(TestUserDetails{"staff1@im.korvex.test", "staff1", "", 3, 1});
    data.users.push_back(TestUserDetails{"buyer1@im.korvex.test", "买家一", "", 1, 1});
    data.users.push_back(TestUserDetails{"buyer2@im.korvex.test", "买家二", "", 1, 0});
    // The body holds its angle brackets as entities, so a reader has to unescape it to get the
    // plain text. This set has no history, so message M-1 exists only in this entry.
    data.recentContacts.push_back(TestRecentContact{"buyer1@im.korvex.test", "买家一", "buyer1@im.korvex.test",
                                                    "在吗？&lt;急&gt;", "M-1", 7, 0, 1767225600000, 1});
    return data;
}

namespace
{
// Writes the groups into the merchant passed in and the rest into the data set, so it has to run
// before the merchant is copied into the accounts.
void AddDemoTeam(TestDataSet& data, TestAccount& merchant)
{
    // The groups the transfer reads its rights from, as the distribution settings list the
    // team: 小美 pre-sale, 老周 after-sale, 小助手 both.
    merchant.teams.push_back(TestTeam{"售前", "1",
                                      {{"helper@im.korvex.test", "helper", "小助手", "售前", "客服"},
                                       {"xiaomei@im.korvex.test", "xiaomei", "小美", "售前", "售前"}}});
    merchant.teams.push_back(TestTeam{"售后", "2",
                                      {{"helper@im.korvex.test", "helper", "小助手", "售后", "客服"},
                                       {"shouhou@im.korvex.test", "shouhou", "老周", "售后", "售后"}}});
    data.users.push_back(TestUserDetails{"helper@im.korvex.test", "小助手", "", 3, 1});
    data.users.push_back(TestUserDetails{"xiaomei@im.korvex.test", "小美", "今天也要元气满满", 3, 1});
    data.users.push_back(TestUserDetails{"shouhou@im.korvex.test", "老周", "售后问题找我", 3, 0});
    // The last two flags agree with the groups above: helper is in both, xiaomei only in the
    // first, shouhou only in the second. One name carries a prefix before a colon, so both forms
    // occur.
    data.shuntAccounts = {{"helper@im.korvex.test", "小助手", "1", true, true, true},
                          {"xiaomei@im.korvex.test", "客服部:小美", "1", true, true, false},
                          {"shouhou@im.korvex.test", "老周", "1", false, false, true}};
}

void AddDemoCommerce(TestDataSet& data)
{
    // The rows differ on purpose in their contact numbers: two joined by a comma, a list ending in
    // a comma, and none at all. The third product also lacks an original price and a discount.
    data.products = {
        {"P-100", "KX100", "D100", "纯棉圆领T恤 男款", "59.00", "99.00", "包邮", "6折", "/pictures/p100.png",
         "/pictures/p100-big.png", "http://shop.korvex.test/item/100", "800001,800002", "800003"},
        {"P-200", "KX200", "D200", "保温杯 500ml", "39.90", "69.00", "运费 6 元", "5.8折", "/pictures/p200.png",
         "/pictures/p200-big.png", "http://shop.korvex.test/item/200", "800001", "800003,"},
        {"P-300", "KX300", "D300", "真皮钱包", "128.00", "", "包邮", "", "/pictures/p300.png",
         "/pictures/p300-big.png", "http://shop.korvex.test/item/300", "", ""},
    };
    // The amounts follow from the product prices: 2 * 59.00 + 39.90 = 157.90 for the first order
    // and 128.00 for the second. A changed price needs a changed amount.
    data.orders = {
        {"O-20251201-001", "buyer@im.korvex.test", {{"P-100", 2}, {"P-200", 1}}, "157.90", "0.00", "王小明", "13912345678",
         "", "上海市浦东新区世纪大道 100 号"},
        {"O-20251203-002", "buyer2@im.korvex.test", {{"P-300", 1}}, "128.00", "0.00", "李雷", "13800138000",
         "010-88886666", "北京市海淀区中关村大街 1 号"},
    };
    // Two buyers come with an order and the third with only a product, so both kinds of
    // conversation subject occur. The third is not among the demo contacts, only among the users.
    data.servedBuyers = {
        {DemoSeller, "buyer@im.korvex.test", "10001", "139****5678", "小助手", "店铺首页", "ANDROID", "2天前", 0,
         "O-20251201-001", "", true},
        {DemoSeller, "buyer2@im.korvex.test", "10002", "138****8000", "老周", "订单详情", "WEB", "35天前", 1,
         "O-20251203-002", "", true},
        {DemoSeller, "buyer3@im.korvex.test", "10003", "", "", "商品详情", "IPHONE", "今天", 0, "", "P-200", true},
    };
    data.shops = {{"S-1", DemoSeller}};
}

void AddDemoSettings(TestDataSet& data)
{
    // Covers a group with several phrases, an emoticon written as a bracketed mark, a phrase whose
    // last field is empty, and a group with 1 as its third value.
    data.phraseGroups = {
        {"G-1", "常用语", 0, {{"PH-1", "亲，在的，请问有什么可以帮您？", "问候"}, {"PH-2", "感谢您的支持，祝您生活愉快[表情:微笑]", "结束"}}},
        {"G-2", "物流", 0, {{"PH-3", "默认顺丰快递，偏远地区发邮政。", ""}}},
        {"G-3", "团队话术", 1, {{"PH-4", "本店所有商品支持七天无理由退换。", "售后"}}},
    };
    data.keywordReplies = {{"发货", "今天下单，48 小时内发货。"}, {"包邮", "全场满 49 元包邮。"}, {"退货", "支持七天无理由退换。"}};
    data.noticeSettings = {{"N-1", "新订单提醒", true}, {"N-2", "退款申请提醒", true}, {"N-3", "评价提醒", false},
                           {"N-4", "系统公告", true}};
}
}

namespace
{
// A second merchant with keyword replies of its own, for a change of account in one run. Its
// seller id has letters, as some platform ids do.
void AddDemoSecondShop(TestDataSet& data)
{
    TestAccount merchant;
    merchant.userName = "demo2";
    merchant.password = "demo5678";
    merchant.jid = "shop2@im.korvex.test";
    merchant.xmppPassword = "demo2-xmpp";
    merchant.nickName = "第二小店";
    merchant.token = "demo2-platform-token";
    merchant.imToken = "demo2-im-token";
    merchant.cookie = "KVSESSION=second-shop";
    merchant.foreignGroup = 2;
    merchant.sellerId = "KX20002";
    // One keyword also occurs in the data set's general replies with another answer, so the reply
    // shows which list was used.
    merchant.keywordReplies = {{"营业时间", "每天 9:00 到 21:00 在线。"}, {"发货", "现货次日发出。"}};
    data.accounts.push_back(merchant);
    data.users.push_back(TestUserDetails{merchant.jid, merchant.nickName, "", 2, 1, 0});
    data.shops.push_back({"S-2", merchant.jid});
}
}

TestDataSet TestDataSet::Demo()
{
    TestAccount merchant;
    merchant.userName = "demo";
    merchant.password = "demo1234";
    merchant.jid = DemoSeller;
    merchant.xmppPassword = "demo-xmpp";
    merchant.nickName = "演示小店";
    merchant.token = "demo-platform-token";
    merchant.imToken = "demo-im-token";
    merchant.cookie = "KVSESSION=demo";
    merchant.foreignGroup = 1;
    merchant.sellerId = "10086";

    TestDataSet data;
    AddDemoTeam(data, merchant);
    // The account is stored as a copy; changes made to `merchant` after this line would not reach
    // the data set.
    data.accounts.push_back(merchant);
    data.contacts.push_back(TestContact{"buyer@im.korvex.test", "演示买家", 0});
    data.contacts.push_back(TestContact{"buyer2@im.korvex.test", "老顾客", 0});
    data.users.push_back(TestUserDetails{merchant.jid, merchant.nickName, "欢迎光临演示小店", 2, 1, 0});
    data.users.push_back(TestUserDetails{"buyer@im.korvex.test", "演示买家", "", 1, 1});
    data.users.push_back(TestUserDetails{"buyer2@im.korvex.test", "老顾客", "", 1, 0});
    data.users.push_back(TestUserDetails{"buyer3@im.korvex.test", "新客人", "", 1, 1});
    AddDemoCommerce(data);
    AddDemoSettings(data);
    // Has to follow AddDemoCommerce, which assigns the whole shop list and would wipe out the shop
    // appended here.
    AddDemoSecondShop(data);
    // This conversation must stay first and 300 messages long, because the recent contact below
    // reads its last message by index.
    data.AddConversation("buyer@im.korvex.test", DemoSeller, 300, DemoHistoryStart);
    // The starts are an hour apart while each conversation runs for hours, so they overlap in
    // time. The history is therefore ordered within a conversation, not by time across all 700
    // messages.
    data.AddConversation("buyer2@im.korvex.test", DemoSeller, 240, DemoHistoryStart + 3600 * 1000);
    data.AddConversation("buyer3@im.korvex.test", DemoSeller, 120, DemoHistoryStart + 7200 * 1000);
    data.AddConversation("helper@im.korvex.test", DemoSeller, 40, DemoHistoryStart);
    // Index 299 is the last message of the first conversation, with sequence number 300, sent by
    // the merchant because the index is odd. The reference stays valid since nothing is added to
    // the history after this.
    const TestHistoryMessage& last = data.history[299];
    data.recentContacts.push_back(TestRecentContact{"buyer@im.korvex.test", "演示买家", last.senderJid, last.body,
                                                    last.msgId, last.seq, 0, last.createMillis, 1});
    return data;
}
