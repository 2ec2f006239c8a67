#pragma once

#include <map>
#include <memory>

#include <wx/string.h>

#include "Group.h"

// The process-wide registry of contact groups by name (case-sensitive). Filled by the login
// sequence only, so it needs no lock.
class GroupManager
{
public:
    static GroupManager* Instance();

    GroupManager(const GroupManager&) = default;
    GroupManager& operator=(const GroupManager&) = default;

    // The first group registered under a name stays; a later one of that name is ignored.
    void AddGroup(const std::shared_ptr<Group>& group);
    // Empty when no group has this name.
    std::shared_ptr<Group> GetGroup(const wxString& name) const;

private:
    GroupManager() = default;

    std::map<wxString, std::shared_ptr<Group>> groups_;
};
