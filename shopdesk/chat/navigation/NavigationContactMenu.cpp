/*
 * Chooses menu entries from the contact's current standing and turns a picked entry id into one
 * friend-record request. The two entry builders only read the contact; Run does the sending, and
 * the ids are what link the two halves.
 */
#include "chat/navigation/NavigationContactMenu.h"

#include "AccountKind.h"
#include "UserInfo.h"
#include "delegates/HttpTranscationDelegate.h"

namespace
{
const int MenuFriendList = 0;
const int MenuBlacklist = 1;

// A contact without a group is new to the friend records: it is inserted, else updated.
void MenuPlace(const UserInfo& contact, int groupType, int groupOrigin, HttpTranscationDelegate& requests)
{
    if (contact.GetGroup().empty())
        requests.InsertFriendsInfo(contact.GetUserJid(), groupType, groupOrigin);
    else
        requests.UpdateFriendsInfo(contact.GetUserJid(), groupType, groupOrigin);
}
}

std::vector<NavigationContactMenu::Entry> NavigationContactMenu::RecentEntries(const UserInfo& contact)
{
    // Tested first, so a seller gets no menu even when blacklisted.
    if (contact.GetIdType() == AccountKind::Seller)
        return {};
    // Comes before the anonymous test: a contact that is both gets the ways out of the black list,
    // not the offer to add.
    if (contact.Blacklisted())
        return {{BackToFriends, wxString::FromUTF8("移至好友列表")}, {OutOfBlacklist, wxString::FromUTF8("移出黑名单")}};
    if (contact.InAnonymousGroup())
        return {{AddFriend, wxString::FromUTF8("加为好友")}, {ToBlacklist, wxString::FromUTF8("移至黑名单")}};
    return {{RemoveFriend, wxString::FromUTF8("移出好友列表")}, {ToBlacklist, wxString::FromUTF8("移至黑名单")}};
}

std::vector<NavigationContactMenu::Entry> NavigationContactMenu::FriendEntries(const UserInfo& contact)
{
    // Comes before the team test, so a blacklisted team member still gets a menu. The second entry
    // reads differently from the recent list's but shares its id, hence its request.
    if (contact.Blacklisted())
        return {{BackToFriends, wxString::FromUTF8("移至好友列表")}, {OutOfBlacklist, wxString::FromUTF8("删除")}};
    if (contact.InTeamGroup())
        return {};
    return {{RemoveFriend, wxString::FromUTF8("删除联系人")}, {ToBlacklist, wxString::FromUTF8("移至黑名单")}};
}

void NavigationContactMenu::Run(int id, const UserInfo& contact, HttpTranscationDelegate& requests)
{
    switch (id)
    {
    case AddFriend:
        MenuPlace(contact, MenuFriendList, 0, requests);
        break;
    case RemoveFriend:
        requests.DeleteFriendsInfo(contact.GetUserJid(), MenuFriendList);
        break;
    case ToBlacklist:
        MenuPlace(contact, MenuBlacklist, 2, requests);
        break;
    case OutOfBlacklist:
        requests.DeleteFriendsInfo(contact.GetUserJid(), MenuBlacklist);
        break;
    case BackToFriends:
        // Same target list as AddFriend, but with origin 1 instead of 0; a contact that already
        // has a group is updated, not inserted.
        MenuPlace(contact, MenuFriendList, 1, requests);
        break;
    default:
        break;
    }
}
