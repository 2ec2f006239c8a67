/*
 * Collects the members of one team in the order they are added, next to a few plain values of the
 * team itself.
 */
#pragma once

#include <vector>

#include <wx/string.h>

#include "TeamUserInfo.h"

// A team of the merchant with its members.
class TeamInfo
{
public:
    void Add(const TeamUserInfo& member) { teamUsers_.push_back(member); }
    // Returns a copy: changing it leaves the team as it is, and two calls give iterators into
    // different vectors.
    std::vector<TeamUserInfo> GetTeamUsers() const { return teamUsers_; }

    wxString GetRole() const { return role_; }
    void SetRole(const wxString& role) { role_ = role; }
    int GetRoleid() const { return roleid_; }
    void SetRoleid(int roleid) { roleid_ = roleid; }
    wxString GetServeType() const { return serveType_; }
    void SetServeType(const wxString& serveType) { serveType_ = serveType; }

private:
    std::vector<TeamUserInfo> teamUsers_;
    wxString role_;
    int roleid_ = 0;
    wxString serveType_;
};
