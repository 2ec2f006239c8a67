#pragma once

#include <vector>

#include <wx/string.h>

class HttpTranscationDelegate;
class UserInfo;

// The context menus of the recent and friend lists, which move a contact between the friend
// list and the black list, and the request each entry makes.
class NavigationContactMenu
{
public:
    static constexpr int AddFriend = 10007;
    static constexpr int RemoveFriend = 10008;
    static constexpr int ToBlacklist = 10009;
    static constexpr int OutOfBlacklist = 10010;
    static constexpr int BackToFriends = 10011;

    struct Entry
    {
        int id;
        wxString text;
    };

    // Empty: no menu for this contact (a seller).
    static std::vector<Entry> RecentEntries(const UserInfo& contact);
    // Empty: no menu for this contact (a team member).
    static std::vector<Entry> FriendEntries(const UserInfo& contact);
    // Sends the entry's request for the contact; an unknown id sends nothing.
    static void Run(int id, const UserInfo& contact, HttpTranscationDelegate& requests);
};
