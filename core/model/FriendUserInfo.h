#pragma once

#include <set>

#include <wx/string.h>

// One entry of the friend list; its groups hold "我的好友" or "黑名单".
class FriendUserInfo
{
public:
    wxString GetJid() const { return jid_; }
    void SetJid(const wxString& jid) { jid_ = jid; }
    wxString GetNickName() const { return nickName_; }
    void SetNickName(const wxString& nickName) { nickName_ = nickName; }
    std::set<wxString> GetGroups() const { return groups_; }
    void SetGroups(const std::set<wxString>& groups) { groups_ = groups; }
    void AddGroup(const wxString& group) { groups_.insert(group); }

private:
    wxString jid_;
    wxString nickName_;
    std::set<wxString> groups_;
};
