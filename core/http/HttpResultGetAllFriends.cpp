#include "HttpResultGetAllFriends.h"

#include "UserInfo.h"

void HttpResultGetAllFriends::ParseInternalResult(const web::json::value& value)
{
    for (const web::json::value& element : value.as_array())
    {
        const web::json::object& entry = element.as_object();
        wxString jid;
        if (!Parse(entry, "friendJid", jid))
            continue;
        int groupType = 0;
        const bool hasGroup = Parse(entry, "groupType", groupType);
        if (FriendUserInfo* known = FindFriend(jid))
        {
            if (hasGroup)
                known->AddGroup(GroupName(groupType));
            continue;
        }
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

FriendUserInfo* HttpResultGetAllFriends::FindFriend(const wxString& jid)
{
    for (FriendUserInfo& known : friends_)
    {
        if (known.GetJid() == jid)
            return &known;
    }
    return nullptr;
}

wxString HttpResultGetAllFriends::GroupName(int groupType)
{
    return groupType == 0 ? UserInfo::GetDefaultGroupName() : UserInfo::GetBlacklistGroupName();
}
