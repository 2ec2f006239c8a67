#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "HttpLoginUserInfo.h"
#include "IMUserInfo.h"
#include "LoginUserInfo.h"
#include "SearchUserInfo.h"

TEST(LoginUserInfoTest, NewRecordDefaults)
{
    const LoginUserInfo login;
    EXPECT_EQ(login.GetLoginStatus(), 1);
    EXPECT_EQ(login.GetLoginOperateType(), LOGIN_OPERATE_TRY_AUTO);
    EXPECT_FALSE(login.GetRememberMe());
    EXPECT_FALSE(login.GetAutoLogin());
    EXPECT_FALSE(login.GetRequiresCaptcha());
    EXPECT_EQ(login.GetUserId(), 0);
    EXPECT_FALSE(login.GetLastLoginTime().IsValid());
    EXPECT_FALSE(login.GetLastVerifyTime().IsValid());
}

TEST(LoginUserInfoTest, AutoLoginExpiresAfterThirtyWholeDays)
{
    struct Case { bool autoLogin; wxTimeSpan age; bool expected; };
    const Case cases[] = {
        {false, wxTimeSpan::Hours(1), false},
        {true, wxTimeSpan::Days(30) + wxTimeSpan::Hours(23), true},
        {true, wxTimeSpan::Days(31), false},
    };
    for (const Case& c : cases)
    {
        LoginUserInfo login;
        login.SetAutoLogin(c.autoLogin);
        login.SetLastLoginTime(wxDateTime::Now() - c.age);
        EXPECT_EQ(login.CanAutoLogin(), c.expected) << c.age.Format().utf8_string();
    }
    LoginUserInfo neverLoggedIn;
    neverLoggedIn.SetAutoLogin(true);
    EXPECT_FALSE(neverLoggedIn.CanAutoLogin());
}

TEST(SearchUserInfoTest, GreaterBreaksTiesByNameButLessDoesNot)
{
    auto hit = [](int matchFact, int relation, const char* name) {
        SearchUserInfo info;
        info.SetMatchFact(matchFact);
        info.SetRelation(relation);
        info.SetDisplayName(name);
        return info;
    };
    const SearchUserInfo b = hit(2, 1, "b");
    const SearchUserInfo a = hit(2, 1, "a");
    EXPECT_TRUE(a > b);
    EXPECT_FALSE(b > a);
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(b < a);

    std::vector<SearchUserInfo> hits = {hit(1, 9, "x"), hit(2, 0, "d"), b, a, hit(2, 3, "z")};
    std::sort(hits.begin(), hits.end(), [](const SearchUserInfo& l, const SearchUserInfo& r) { return l > r; });
    std::vector<wxString> names;
    for (const SearchUserInfo& h : hits)
        names.push_back(h.GetDisplayName());
    EXPECT_EQ(names, (std::vector<wxString>{"z", "a", "b", "d", "x"}));
}

TEST(HttpLoginUserInfoTest, CopyKeepsTeamsWithMembers)
{
    HttpLoginUserInfo login;
    TeamInfo team;
    team.SetRole("admin");
    TeamUserInfo member;
    member.SetUserJid("2_staff@im");
    member.SetForeignGroupId(7);
    team.Add(member);
    team.Add(member);
    login.SetTeams({team});

    const HttpLoginUserInfo copy(login);
    ASSERT_EQ(copy.GetTeams().size(), 1u);
    EXPECT_EQ(copy.GetTeams()[0].GetRole(), "admin");
    ASSERT_EQ(copy.GetTeams()[0].GetTeamUsers().size(), 2u);
    EXPECT_EQ(copy.GetTeams()[0].GetTeamUsers()[1].GetForeignGroupId(), 7);
}

TEST(RecordDefaultsTest, FieldsAParserMayLeaveUnsetStartAtZero)
{
    const HttpLoginUserInfo login;
    EXPECT_EQ(login.GetIsTwoMinsRemind(), 0);
    EXPECT_EQ(login.GetLongTimeTag(), 0);
    EXPECT_EQ(login.GetNotServiceTag(), 0);
    EXPECT_EQ(login.GetRetryTimes(), 0);
    EXPECT_FALSE(login.GetIsAdmin());
    EXPECT_FALSE(login.GetHasLogin());

    const IMUserInfo imUser;
    EXPECT_EQ(imUser.GetBusyPeopleCount(), 50);
    EXPECT_EQ(imUser.GetRoleType(), 1);
    EXPECT_EQ(imUser.GetLogonStatus(), 0);
    EXPECT_EQ(imUser.GetIsWelmsg(), 0);
    EXPECT_EQ(imUser.GetRemindType(), 0);
}
