/*
 * Merges the entries of a friend list into friends_, one friend per jid. A map from jid to
 * position finds earlier entries, so a repeated jid adds its group to the existing friend and
 * keeps the first nickname. The order of first appearance is preserved.
 */
#include "HttpResultGetAllFriends.h"

#include <map>

#include "UserInfo.h"

void HttpResultGetAllFriends::ParseInternalResult(const web::json::value& value)
{
    // Positions by jid while reading: a list of tens of thousands of friends is read in one pass.
    std::map<wxString, size_t> positions;
    // Friends from an earlier parse are indexed too, so a further reply merges with them.
    for (size_t i = 0; i < friends_.size(); ++i)
        positions.emplace(friends_[i].GetJid(), i);
    for (const web::json::value& element : value.as_array())
    {
        const web::json::object& entry = element.as_object();
        wxString jid;
        if (!Parse(entry, "friendJid", jid))
            continue;
        int groupType = 0;
        const bool hasGroup = Parse(entry, "groupType", groupType);
        const auto known = positions.find(jid);
        if (known != positions.end())
        {
            if (hasGroup)
                friends_[known->second].AddGroup(GroupName(groupType));
            continue;
        }
        // Taken before push_back, the size is the index the new friend will get: 0 for the first
        // one.
        positions.emplace(jid, friends_.size());
        FriendUserInfo added;
        added.SetJid(jid);
        wxString nickName;
        Parse(entry, "nickName", nickName);
        added.SetNickName(nickName);
        if (hasGroup)
            added.AddGroup(GroupName(groupType));
        friends_.push_back(added);
    }
}

wxString HttpResultGetAllFriends::GroupName(int groupType)
{
    // Every type other than 0 counts as the black list.
    return groupType == 0 ? UserInfo::GetDefaultGroupName() : UserInfo::GetBlacklistGroupName();
}
