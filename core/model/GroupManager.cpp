/*
 * Keeps shared groups in a map by name, in one instance built on the first call of Instance().
 */
#include "GroupManager.h"

GroupManager* GroupManager::Instance()
{
    static GroupManager instance;
    return &instance;
}

void GroupManager::AddGroup(const std::shared_ptr<Group>& group)
{
    // The key is the name at this moment; a later SetGroupName leaves the group under its old key.
    if (group)
        groups_.emplace(group->GetGroupName(), group);
}

std::shared_ptr<Group> GroupManager::GetGroup(const wxString& name) const
{
    const auto found = groups_.find(name);
    return found != groups_.end() ? found->second : nullptr;
}
