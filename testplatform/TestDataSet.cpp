#include "TestDataSet.h"

const TestAccount* TestDataSet::FindByUserName(const std::string& userName) const
{
    for (const TestAccount& account : accounts)
    {
        if (account.userName == userName)
            return &account;
    }
    return nullptr;
}

const TestAccount* TestDataSet::FindByCookie(const std::string& cookie) const
{
    for (const TestAccount& account : accounts)
    {
        if (!account.cookie.empty() && cookie.find(account.cookie) != std::string::npos)
            return &account;
    }
    return nullptr;
}

TestDataSet TestDataSet::Small()
{
    TestAccount merchant;
    merchant.userName = "13800000001";
    merchant.password = "secret-1";
    merchant.jid = "shop1@im.korvex.test";
    merchant.xmppPassword = "xmpp-pass-1";
    merchant.nickName = "小店";
    merchant.token = "platform+token/1=";
    merchant.imToken = "im token&1=";
    merchant.cookie = "KVSESSION=cookie-1";
    merchant.foreignGroup = 42;
    merchant.teams.push_back(TestTeam{"客服部", "1", {{"staff1@im.korvex.test", "staff1", "张三", "客服", "客服"}}});

    TestDataSet data;
    data.accounts.push_back(merchant);
    data.contacts.push_back(TestContact{"buyer1@im.korvex.test", "买家一", 0});
    data.contacts.push_back(TestContact{"buyer2@im.korvex.test", "买家二", 1});
    data.users.push_back(TestUserDetails{merchant.jid, merchant.nickName, "欢迎光临", 2, 1, 0});
    data.users.push_back(TestUserDetails{"staff1@im.korvex.test", "staff1", "", 3, 1});
    data.users.push_back(TestUserDetails{"buyer1@im.korvex.test", "买家一", "", 1, 1});
    data.users.push_back(TestUserDetails{"buyer2@im.korvex.test", "买家二", "", 1, 0});
    data.recentContacts.push_back(TestRecentContact{"buyer1@im.korvex.test", "买家一", "buyer1@im.korvex.test",
                                                    "在吗？&lt;急&gt;", "M-1", 7, 0, 1767225600000, 1});
    return data;
}

TestDataSet TestDataSet::Demo()
{
    TestAccount merchant;
    merchant.userName = "demo";
    merchant.password = "demo1234";
    merchant.jid = "demo@im.korvex.test";
    merchant.xmppPassword = "demo-xmpp";
    merchant.nickName = "演示小店";
    merchant.token = "demo-platform-token";
    merchant.imToken = "demo-im-token";
    merchant.cookie = "KVSESSION=demo";
    merchant.foreignGroup = 1;
    merchant.teams.push_back(TestTeam{"客服部", "1", {{"helper@im.korvex.test", "helper", "小助手", "客服部", "客服"}}});

    TestDataSet data;
    data.accounts.push_back(merchant);
    data.contacts.push_back(TestContact{"buyer@im.korvex.test", "演示买家", 0});
    data.contacts.push_back(TestContact{"buyer2@im.korvex.test", "老顾客", 0});
    data.users.push_back(TestUserDetails{merchant.jid, merchant.nickName, "欢迎光临演示小店", 2, 1, 0});
    data.users.push_back(TestUserDetails{"helper@im.korvex.test", "小助手", "", 3, 1});
    data.users.push_back(TestUserDetails{"buyer@im.korvex.test", "演示买家", "", 1, 1});
    data.users.push_back(TestUserDetails{"buyer2@im.korvex.test", "老顾客", "", 1, 0});
    data.recentContacts.push_back(TestRecentContact{"buyer@im.korvex.test", "演示买家", "buyer@im.korvex.test",
                                                    "你好，这件还有货吗？", "DEMO-1", 1, 0, 1767225600000, 1});
    return data;
}
