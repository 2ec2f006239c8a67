#include "TestUserIndex.h"

const TestUserDetails* TestUserIndex::Find(const std::string& jid)
{
    std::lock_guard<std::mutex> lock(lock_);
    if (const TestUserDetails* user = FindIndexed(jid))
        return user;
    Rebuild();
    return FindIndexed(jid);
}

const TestUserDetails* TestUserIndex::FindIndexed(const std::string& jid) const
{
    const auto found = positions_.find(jid);
    if (found == positions_.end() || found->second >= data_.users.size())
        return nullptr;
    const TestUserDetails& user = data_.users[found->second];
    return user.jid == jid ? &user : nullptr;
}

void TestUserIndex::Rebuild()
{
    positions_.clear();
    // The first entry of a JID wins, as a search from the front would find it.
    for (size_t i = 0; i < data_.users.size(); ++i)
        positions_.emplace(data_.users[i].jid, i);
}
