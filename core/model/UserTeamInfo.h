#pragma once

#include <wx/string.h>

// One team a user belongs to, as kept on the user's record.
class UserTeamInfo
{
public:
    virtual ~UserTeamInfo() = default;

    wxString GetGroupName() const { return groupName_; }
    void SetGroupName(const wxString& groupName) { groupName_ = groupName; }
    wxString GetServeType() const { return serveType_; }
    void SetServeType(const wxString& serveType) { serveType_ = serveType; }
    wxString GetGroupId() const { return groupId_; }
    void SetGroupId(const wxString& groupId) { groupId_ = groupId; }

private:
    wxString groupName_;
    wxString serveType_;
    wxString groupId_;
};
