// The context menus of the recent and friend lists.
#include <gtest/gtest.h>

#include <vector>

#include "UserInfo.h"
#include "chat/navigation/NavigationContactMenu.h"

namespace
{
std::vector<int> MenuIds(const std::vector<NavigationContactMenu::Entry>& entries)
{
    std::vector<int> ids;
    for (const NavigationContactMenu::Entry& entry : entries)
        ids.push_back(entry.id);
    return ids;
}

UserInfo MenuContact(const char* group, int idType = 1, bool team = false)
{
    UserInfo contact("someone@im.korvex.test");
    if (*group)
        contact.SetGroup(wxString::FromUTF8(group));
    contact.SetIdType(idType);
    if (team)
        contact.AddTeamGroup(UserTeamInfo());
    return contact;
}
}

TEST(NavigationContactMenu, EntriesFollowWhereTheContactStands)
{
    const struct
    {
        const char* name;
        UserInfo contact;
        std::vector<int> recent;
        std::vector<int> friends;
    } cases[] = {
        {"blacklisted", MenuContact("黑名单"), {10011, 10010}, {10011, 10010}},
        {"stranger", MenuContact(""), {10007, 10009}, {10008, 10009}},
        {"friend", MenuContact("我的好友"), {10008, 10009}, {10008, 10009}},
        {"seller: no recent menu", MenuContact("我的好友", 2), {}, {10008, 10009}},
        {"team member: no friend menu", MenuContact("我的团队", 3, true), {10008, 10009}, {}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(MenuIds(NavigationContactMenu::RecentEntries(c.contact)), c.recent) << c.name;
        EXPECT_EQ(MenuIds(NavigationContactMenu::FriendEntries(c.contact)), c.friends) << c.name;
    }
    EXPECT_EQ(NavigationContactMenu::RecentEntries(MenuContact(""))[0].text, wxString::FromUTF8("加为好友"));
    EXPECT_EQ(NavigationContactMenu::FriendEntries(MenuContact("黑名单"))[1].text, wxString::FromUTF8("删除"));
}
