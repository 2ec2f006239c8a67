/*
 * Turns login replies given as JSON text into an HttpLoginUserInfo and checks what each key
 * becomes there. Most cases go through a helper that uses a fresh parser for each reply, so no
 * state passes from one case to the next. The last test holds the parser itself, because it needs
 * the flag and the fields that remain after the parse has thrown.
 */
#include <gtest/gtest.h>

#include "HttpResultHttpLogin.h"

namespace
{
// Returns the info by value, since the parser ends with this call and its IsHttpOk flag is lost
// with it. A json_exception passes straight through to the test.
HttpLoginUserInfo HttpResultHttpLoginParsed(const char* data)
{
    HttpResultHttpLogin parser;
    parser.ParseInternal(web::json::value::parse(data));
    return parser.GetHttpLoginUserInfo();
}
}

TEST(HttpResultHttpLoginTest, AccountServersAndSettings)
{
    const HttpLoginUserInfo info = HttpResultHttpLoginParsed(R"({
        "idtype": 2, "userjid": "shop1@im", "userpass": "xp", "token": "t", "im_token": "it", "nickname": "小店",
        "tigasehost": "im.host", "ip": "10.0.0.1", "retryTimes": 3, "ips": ["10.0.0.1:5222", "10.0.0.2:5222"],
        "port": "5222", "foreignGroup": 42, "systemtime": "2026-01-02 08:09:10", "haslogin": true,
        "typePersonal": "1", "foreignPersonal": "77", "typeGroup": "2", "isAdmin": true,
        "typeImport": "3", "foreignImport": 88, "twoMinsRemind": 1, "longTimeTag": 5, "notServiceTag": 6
    })");
    EXPECT_EQ(info.GetIdType(), 2);
    EXPECT_EQ(info.GetUserJid(), "shop1@im");
    EXPECT_EQ(info.GetPassword(), "xp");
    EXPECT_EQ(info.GetToken(), "t");
    EXPECT_EQ(info.GetIMToken(), "it");
    EXPECT_EQ(info.GetNickName(), wxString::FromUTF8("小店"));
    EXPECT_EQ(info.GetXmppHost(), "im.host");
    EXPECT_EQ(info.GetXmppServer(), "10.0.0.1");
    EXPECT_EQ(info.GetRetryTimes(), 3);
    EXPECT_EQ(info.GetIps(), (std::vector<wxString>{"10.0.0.1:5222", "10.0.0.2:5222"}));
    EXPECT_EQ(info.GetXmppPort(), 5222);
    // The reply holds the number 42 but the getter gives text. foreignImport is converted the same
    // way, from 88 to "88".
    EXPECT_EQ(info.GetForeignGroup(), "42");
    EXPECT_EQ(info.GetSystemTime().Format("%Y-%m-%d %H:%M:%S"), "2026-01-02 08:09:10");
    EXPECT_TRUE(info.GetHasLogin());
    EXPECT_EQ(info.GetTypePersonal(), "1");
    EXPECT_EQ(info.GetForeignPersonal(), "77");
    EXPECT_EQ(info.GetTypeGroup(), "2");
    EXPECT_TRUE(info.GetIsAdmin());
    EXPECT_EQ(info.GetTypeImport(), "3");
    EXPECT_EQ(info.GetForeignImport(), "88");
    EXPECT_EQ(info.GetIsTwoMinsRemind(), 1);
    EXPECT_EQ(info.GetLongTimeTag(), 5);
    EXPECT_EQ(info.GetNotServiceTag(), 6);
}

TEST(HttpResultHttpLoginTest, PortAndAddressEdgeCases)
{
    // The port is taken from a JSON string; sent as the number 5222 it is passed over and stays 0,
    // without failing the parse.
    EXPECT_EQ(HttpResultHttpLoginParsed(R"({"port": 5222})").GetXmppPort(), 0);
    // Leading digits are enough, so "5222/tcp" gives 5222, while "none" has no digits to read and
    // gives 0.
    EXPECT_EQ(HttpResultHttpLoginParsed(R"({"port": "5222/tcp"})").GetXmppPort(), 5222);
    EXPECT_EQ(HttpResultHttpLoginParsed(R"({"port": "none"})").GetXmppPort(), 0);
    EXPECT_TRUE(HttpResultHttpLoginParsed(R"({})").GetIps().empty());
    // An unreadable time does not fail the parse but leaves an invalid wxDateTime, so a caller has
    // to ask IsValid before formatting it.
    EXPECT_FALSE(HttpResultHttpLoginParsed(R"({"systemtime": "not a time"})").GetSystemTime().IsValid());
    // The text form works as well as the number 88 in the test above.
    EXPECT_EQ(HttpResultHttpLoginParsed(R"({"foreignImport": "99"})").GetForeignImport(), "99");
}

TEST(HttpResultHttpLoginTest, TeamMembersEndWithTheMainAccount)
{
    const HttpLoginUserInfo info = HttpResultHttpLoginParsed(R"({
        "foreignGroup": 42,
        "team": {
            "qxshop": {"userjid": "shop1@im", "nickname": "小店"},
            "subaccounts": [{
                "dept": "客服部", "serveType": "1",
                "imsellers": [
                    {"姓名": "张三", "部门": "售前", "角色": "客服", "补充权限": "p", "个人手机": "139",
                     "userjid": "s1@im", "nickname": "s1"},
                    {"userjid": "s2@im", "nickname": "s2"}
                ]
            }]
        }
    })");
    EXPECT_EQ(info.GetMainUserJid(), "shop1@im");
    const auto teams = info.GetTeams();
    ASSERT_EQ(teams.size(), 1u);
    EXPECT_EQ(teams[0].GetRole(), wxString::FromUTF8("客服部"));
    EXPECT_EQ(teams[0].GetServeType(), "1");
    const auto members = teams[0].GetTeamUsers();
    // Two imsellers and the qxshop account, which is appended behind them, make three.
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0].GetuserName(), wxString::FromUTF8("张三"));
    EXPECT_EQ(members[0].GetDepartment(), wxString::FromUTF8("售前"));
    EXPECT_EQ(members[0].GetRole(), wxString::FromUTF8("客服"));
    EXPECT_EQ(members[0].GetPermission(), "p");
    EXPECT_EQ(members[0].GetPhoneNumber(), "139");
    EXPECT_EQ(members[0].GetUserJid(), "s1@im");
    // The account is filled from nickname, while 姓名 fills the user name.
    EXPECT_EQ(members[0].GetUserAccount(), "s1");
    EXPECT_EQ(members[1].GetUserJid(), "s2@im");
    EXPECT_EQ(members[2].GetUserJid(), "shop1@im");
    EXPECT_EQ(members[2].GetUserAccount(), wxString::FromUTF8("小店"));
    // Values from outside the member entries reach each member, the appended main account
    // included: 42 comes from foreignGroup at the top of the reply and "1" from serveType of the
    // subaccounts entry.
    for (const TeamUserInfo& member : members)
    {
        EXPECT_EQ(member.GetForeignGroupId(), 42);
        EXPECT_EQ(member.GetServeType(), "1");
    }
}

TEST(HttpResultHttpLoginTest, TeamWithoutSubaccountsEmptiesTheTeams)
{
    // With no subaccounts entry there is no team to append the main account to, so qxshop alone
    // gives an empty list.
    EXPECT_TRUE(HttpResultHttpLoginParsed(R"({"team": {"qxshop": {"userjid": "shop1@im"}}})").GetTeams().empty());
}

TEST(HttpResultHttpLoginTest, WrongKindStopsTheParseKeepingEarlierFields)
{
    HttpResultHttpLogin parser;
    // The text in place of the ips array throws, but userjid has been stored by then and survives.
    // Moving the read of ips ahead of userjid would break the last check.
    EXPECT_THROW(parser.ParseInternal(web::json::value::parse(R"({"userjid": "shop1@im", "ips": "10.0.0.1"})")),
                 web::json::json_exception);
    EXPECT_FALSE(parser.IsHttpOk());
    EXPECT_EQ(parser.GetHttpLoginUserInfo().GetUserJid(), "shop1@im");
}
