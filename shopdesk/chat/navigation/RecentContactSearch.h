#pragma once

#include <memory>
#include <vector>

#include <wx/string.h>

#include "SearchUserInfo.h"

class UserInfo;

// The contact search of the avatar header over the recent contacts: display names holding
// the text, best match first. Hits equal in match, relation and name show once.
class RecentContactSearch
{
public:
    static std::vector<SearchUserInfo> Find(const std::vector<std::shared_ptr<UserInfo>>& contacts,
                                            const wxString& text);
    // How much of the name the text covers, in ten-thousandths.
    static int MatchFactor(const wxString& text, const wxString& name);
    // 0 a stranger, 1 in a special group, 2 a friend.
    static int Relation(const UserInfo& contact);
};
