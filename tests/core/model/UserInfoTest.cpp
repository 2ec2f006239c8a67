/*
 * These tests pin the rules UserInfo applies to its own fields and to the records merged into it.
 * A user record starts from a jid, from which it derives a name and a guessed id type. Update
 * overloads then merge presence, platform, login, team and friend records into it, mark bits in
 * the update info and, for teams and friends, rewrite the group list. Groups are checked through
 * the comma text that SetGroups takes and GetGroups returns, and the helpers below wrap both ends
 * of that path.
 */
#include <gtest/gtest.h>

#include "UserInfo.h"

namespace
{
// Cuts the text of GetGroups at its commas, where a comma ends a group rather than separating two:
// "A,B," gives A and B, "A,," gives A and an empty group, and an empty text gives none. Whatever
// follows the last comma would be dropped. It works on a copy, so the caller's record stays as it
// was.
std::vector<wxString> GroupsOf(const UserInfo& user)
{
    UserInfo copy(user);
    std::vector<wxString> groups;
    const wxString text = copy.GetGroups();
    size_t start = 0;
    for (size_t comma = text.find(','); comma != wxString::npos; comma = text.find(',', start))
    {
        groups.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return groups;
}

// The jid is a fixed placeholder here, since the callers look at groups or merge a name over it.
UserInfo WithGroups(const wxString& groups)
{
    UserInfo user("1_buyer@im");
    user.SetGroups(groups);
    return user;
}
}

TEST(UserInfoTest, NewRecordDefaults)
{
    const UserInfo user("10086_xyz@im.korvex/res@x");
    // The name is the text before the last '@', so an earlier '@' and a resource stay in it. With
    // no '@', as in "nobody" below, the name is empty.
    EXPECT_EQ(user.GetUserNameW(), "10086_xyz@im.korvex/res");
    const UserInfo plain("10086_xyz@im.korvex");
    EXPECT_EQ(plain.GetUserNameW(), "10086_xyz");
    EXPECT_EQ(plain.GetXmppShow(), 1);
    EXPECT_EQ(plain.GetXmppStatus(), L"离线");
    EXPECT_EQ(plain.GetBusyPeopleCount(), 50);
    EXPECT_EQ(plain.GetServiceStatus(), 1);
    EXPECT_EQ(plain.GetRoleType(), 1);
    EXPECT_EQ(plain.GetIsTwoMinsRemind(), 1);
    EXPECT_EQ(plain.GetUpdateInfo(), 0);
    // A new record carries a fixed past date as its last chat time, so code comparing times must
    // not take it for a real chat.
    EXPECT_EQ(plain.GetLastChatTime(), wxDateTime(8, wxDateTime::Aug, 2008, 14, 58, 0));
    EXPECT_EQ(plain.GetLastTimeAskComment(), UserInfo::GetDefaultDateTime());
    EXPECT_EQ(plain.GetLogonStatus(), 0);
    EXPECT_EQ(plain.GetRemindType(), 0);
    EXPECT_FALSE(plain.GetIsAdmin());
    EXPECT_FALSE(plain.GetHasLogin());
    EXPECT_EQ(UserInfo("nobody").GetUserNameW(), "");
}

TEST(UserInfoTest, StaticTexts)
{
    EXPECT_EQ(UserInfo::GetDefaultGroupName(), L"我的好友");
    EXPECT_EQ(UserInfo::GetDefaultTeamName(), L"我的团队");
    EXPECT_EQ(UserInfo::GetBlacklistGroupName(), L"黑名单");
}

TEST(UserInfoTest, GuessedIdType)
{
    // An id type other than 0 wins over the jid: "2_seller@im" with type 3 gives 3. With 0 the
    // number before the first underscore decides, so "2_a_b" gives 2, and a jid without such a
    // number falls back to 1.
    struct Case { const char* jid; int idType; int expected; };
    const Case cases[] = {
        {"10086_xyz@im", 0, 10086},
        {"plainbuyer@im", 0, 1},
        {"abc_x@im", 0, 1},
        {"2_a_b", 0, 2},
        {"2_seller@im", 3, 3},
    };
    for (const Case& c : cases)
    {
        UserInfo user(c.jid);
        user.SetIdType(c.idType);
        EXPECT_EQ(user.GetGuessedIdType(), c.expected) << c.jid;
    }
    // No id type is set on these two, so the text comes from the jid's prefix; 9 is a number
    // without a text of its own.
    EXPECT_EQ(UserInfo("2_x@im").GetGuessedIdTypeAsString(), L"卖家");
    EXPECT_EQ(UserInfo("9_x@im").GetGuessedIdTypeAsString(), L"未知类型");
}

TEST(UserInfoTest, DisplayName)
{
    UserInfo user("x@im");
    user.SetUserName("buyer123456");
    // Without a nickname the shown name is a fixed prefix plus the last five characters of the
    // user name: "buyer123456" ends in "23456". A shorter name such as "ab" is used whole, and a
    // nickname replaces the lot.
    EXPECT_EQ(user.GetDisplayName(), L"匿名用户23456");
    user.SetUserName("ab");
    EXPECT_EQ(user.GetDisplayName(), L"匿名用户ab");
    user.SetNickName(L"小王");
    EXPECT_EQ(user.GetDisplayName(), L"小王");
}

TEST(UserInfoTest, NamesAndPlatformFieldsDropBidiControls)
{
    // "\u202Eexe.gpj" would read as "jpg.exe" wherever the name is drawn.
    const wxString hostile(L"\u202Eexe.gpj\u2066");
    // The first half sends the text through a platform record and a merge, the second through the
    // setters of UserInfo itself. Both ways in have to end with the controls gone.
    IMUserInfo imUser;
    imUser.SetNickName(hostile);
    imUser.SetSignature(hostile);
    imUser.SetComments(hostile);
    UserInfo merged("1_buyer@im");
    merged.Update(imUser);
    EXPECT_EQ(merged.GetDisplayName(), L"exe.gpj");
    EXPECT_EQ(merged.GetSignature(), L"exe.gpj");
    EXPECT_EQ(merged.GetComments(), L"exe.gpj");

    UserInfo set("2_seller@im");
    // The control sits in the middle here, so trimming the ends of the text would not be enough.
    set.SetUserName(L"ab\u202Dcd");
    EXPECT_EQ(set.GetDisplayName(), L"匿名用户abcd");
    set.SetNickName(hostile);
    set.SetUserNameInTeam(hostile);
    set.SetRole(hostile);
    set.SetTeamGroupName(hostile);
    for (const wxString& shown : {set.GetDisplayName(), set.GetUserNameInTeam(), set.GetRole(), set.GetTeamGroupName()})
        EXPECT_EQ(shown, L"exe.gpj");
}

TEST(UserInfoTest, StatusDescriptions)
{
    // Values outside 2 to 6 read as offline, which covers 0 and 1 as well as the unknown 7. The
    // same number goes into the XMPP show and the service status, because both descriptions must
    // map it alike.
    struct Case { int show; const wchar_t* text; };
    const Case cases[] = {{0, L"离线"}, {1, L"离线"}, {2, L"离开"}, {3, L"离开"}, {4, L"忙碌"},
                          {5, L"在线"}, {6, L"在线"}, {7, L"离线"}};
    for (const Case& c : cases)
    {
        UserInfo user("x@im");
        user.SetXmppShow(c.show);
        user.SetServiceStatus(c.show);
        EXPECT_EQ(user.GetStatusDescription(), c.text) << c.show;
        EXPECT_EQ(user.GetServiceStatusDescription(), c.text) << c.show;
    }
}

TEST(UserInfoTest, UpdateBitsAndUpdated)
{
    UserInfo user("1_buyer@im");
    XmppPresenceInfo presence;
    presence.SetStatus(u8"忙碌");
    presence.SetShow(4);
    user.Update(presence);
    EXPECT_TRUE(user.InRoster());
    EXPECT_EQ(user.GetXmppStatus(), L"忙碌");
    EXPECT_EQ(user.GetXmppShow(), 4);
    // Merging a platform record does not count as an update for Updated(), whereas the recent
    // contact mark below does.
    user.Update(IMUserInfo());
    EXPECT_FALSE(user.Updated());
    user.UpdateRecentContact();
    EXPECT_TRUE(user.Updated());
    EXPECT_TRUE(user.RecentContacted());

    UserInfo other("x@im");
    other.AddUserInfo(UserInfo::UPDATE_TEAM);
    other.Update(KorvexUserInfo());
    other.Update(HttpLoginUserInfo());
    // The bits pile up: neither merge clears what AddUserInfo or the merge before it left, and the
    // exact comparison also shows that no further bit gets set.
    EXPECT_EQ(other.GetUpdateInfo(), 0x8 | 0x10000 | 0x20000);
    EXPECT_TRUE(other.TeamContacted());
}

TEST(UserInfoTest, ImUserMergeMapsStatusFromUserCenter)
{
    // The user center numbers its statuses differently from the XMPP show values, so the merge has
    // to translate: 1 becomes 5 and 2 becomes 4, while 0 and the unknown 7 both become 1, which
    // reads as offline.
    struct Case { int centerStatus; int expectedShow; };
    const Case cases[] = {{0, 1}, {1, 5}, {2, 4}, {3, 3}, {7, 1}};
    for (const Case& c : cases)
    {
        IMUserInfo imUser;
        imUser.SetStatusFromUserCenter(c.centerStatus);
        imUser.SetUserName("renamed");
        imUser.SetIdType(2);
        imUser.SetBusyPeopleCount(9);
        UserInfo user("1_buyer@im");
        user.Update(imUser);
        EXPECT_EQ(user.GetXmppShow(), c.expectedShow) << c.centerStatus;
        EXPECT_EQ(user.GetUserNameW(), "renamed");
        EXPECT_EQ(user.GetIdType(), 2);
        EXPECT_EQ(user.GetBusyPeopleCount(), 9);
    }
}

TEST(UserInfoTest, LoginReplyMergeCopiesTokensAndCookie)
{
    HttpLoginUserInfo login;
    login.SetToken("platform-token");
    login.SetIMToken("im-token");
    login.SetCookie("cookie");
    login.SetIdType(2);
    login.SetTypeImport("3");
    login.SetForeignImport("77");
    // A new user record has 1 here, so reading 0 after the merge proves that the value was copied.
    login.SetIsTwoMinsRemind(0);
    UserInfo user("2_shop@im");
    user.Update(login);
    EXPECT_EQ(user.GetToken(), "platform-token");
    EXPECT_EQ(user.GetIMToken(), "im-token");
    EXPECT_EQ(user.GetCookie(), "cookie");
    EXPECT_EQ(user.GetIdType(), 2);
    EXPECT_EQ(user.GetTypeImport(), "3");
    EXPECT_EQ(user.GetForeignImport(), "77");
    EXPECT_EQ(user.GetIsTwoMinsRemind(), 0);
}

TEST(UserInfoTest, TeamMergeAppendsGroupIdsAndTeamGroups)
{
    UserInfo user("3_staff@im");
    // The first group is the one a team merge overwrites; "x" is there to show that later groups
    // survive.
    user.SetGroups(L"黑名单,x");
    TeamUserInfo member;
    member.SetUserJid("3_staff@im");
    member.SetuserName(L"客服甲");
    member.SetForeignGroupId(5);
    member.SetServeType("pre");
    // Two merges of the same member with different group ids: the ids are appended as "5,9" and
    // each merge adds a team group, but the single team name keeps the latest, "Team B".
    user.Update("Team A", member);
    member.SetForeignGroupId(9);
    user.Update("Team B", member);

    EXPECT_EQ(user.GetForeignGroup(), "5,9");
    EXPECT_EQ(user.GetGroup(), L"我的团队");
    EXPECT_EQ(GroupsOf(user), (std::vector<wxString>{L"我的团队", "x"}));
    EXPECT_EQ(user.GetTeamGroupName(), "Team B");
    EXPECT_EQ(user.GetUserNameInTeam(), L"客服甲");
    ASSERT_EQ(user.GetTeamGroups().size(), 2u);
    EXPECT_EQ(user.GetTeamGroups()[0].GetGroupId(), "5");
    EXPECT_EQ(user.GetTeamGroups()[1].GetServeType(), "pre");
    EXPECT_TRUE(user.ContainTeamGroup("Team A"));
    EXPECT_FALSE(user.ContainTeamGroup("Team C"));
    EXPECT_TRUE(user.InTeamGroup());
    EXPECT_TRUE(user.TeamContacted());
}

TEST(UserInfoTest, FriendMergeReplacesGroupsInSortedOrder)
{
    FriendUserInfo friendUser;
    friendUser.SetNickName("pal");
    // Added in the reverse of the expected order. The result is sorted by character code, U+6211
    // before U+9ED1, and "old" is gone because a friend merge replaces the list instead of
    // extending it.
    friendUser.AddGroup(L"黑名单");
    friendUser.AddGroup(L"我的好友");
    UserInfo user = WithGroups("old");
    user.Update(friendUser);
    EXPECT_EQ(user.GetUserNameW(), "pal");
    EXPECT_EQ(GroupsOf(user), (std::vector<wxString>{L"我的好友", L"黑名单"}));
    EXPECT_TRUE(user.InRoster());
}

TEST(UserInfoTest, GroupRules)
{
    struct Case
    {
        const wchar_t* groups;
        bool blacklisted, special, anonymous, defaultFriend;
    };
    // The blacklist counts at any position, while the default friend group counts only when it
    // comes first, as the two orders of the same pair show. One leading underscore makes a group
    // special; two underscores, an empty name or no group at all make it anonymous.
    const Case cases[] = {
        {L"", false, false, true, false},
        {L"__x", false, false, true, false},
        {L"_vip", false, true, false, false},
        {L"黑名单,我的好友", true, false, false, false},
        {L"我的好友,黑名单", true, false, false, true},
        {L"我的好友", false, false, false, true},
        {L"Friends", false, false, false, false},
        {L",", false, false, true, false},
    };
    for (const Case& c : cases)
    {
        const UserInfo user = WithGroups(c.groups);
        const std::string label = wxString(c.groups).utf8_string();
        EXPECT_EQ(user.Blacklisted(), c.blacklisted) << label;
        EXPECT_EQ(user.InSpecialGroup(), c.special) << label;
        EXPECT_EQ(user.InAnonymousGroup(), c.anonymous) << label;
        EXPECT_EQ(user.InDefaultFriendGroup(), c.defaultFriend) << label;
    }
}

TEST(UserInfoTest, GroupTexts)
{
    struct Case { const char* text; std::vector<wxString> groups; };
    const Case cases[] = {
        {"A,B,C", {"A", "B", "C"}},
        {"A,", {"A", ""}},
        {"", {}},
        {",", {"", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GroupsOf(WithGroups(c.text)), c.groups) << c.text;

    UserInfo user = WithGroups("A,B");
    // GetGroups puts a comma after each group, and SetGroups reads a trailing comma as one more,
    // empty group. Feeding the text back therefore grows the list from two groups to three.
    EXPECT_EQ(user.GetGroups(), "A,B,");
    user.SetGroups(user.GetGroups());
    EXPECT_EQ(GroupsOf(user), (std::vector<wxString>{"A", "B", ""}));
    EXPECT_EQ(user.GetGroup(), "A");
    // SetGroup replaces the first group and keeps the rest; on an empty list, as below, it adds
    // one.
    user.SetGroup("Z");
    EXPECT_EQ(user.GetGroups(), "Z,B,,");
    UserInfo empty("x@im");
    EXPECT_EQ(empty.GetGroup(), "");
    empty.SetGroup("only");
    EXPECT_EQ(empty.GetGroups(), "only,");
}
