#include "UserManager.h"

#include "DatabaseManager.h"

const wxString UserManager::CFGNAME_LASTVERIFYTIME("lastverfytime");

UserManager* UserManager::Instance()
{
    static UserManager instance;
    return &instance;
}

UserManager::UserManager()
    : WorkerBase(1)
{
}

UserManager::~UserManager() = default;

bool UserManager::IsCurrentUser(const wxString& jid) const
{
    return currentUser_ && currentUser_->GetUserJid() == jid;
}

bool UserManager::UserExists(const wxString& jid) const
{
    std::lock_guard<std::recursive_mutex> lock(usersLock_);
    return users_.count(jid) != 0;
}

void UserManager::SetUser(const wxString& jid, const std::shared_ptr<UserInfo>& user)
{
    std::lock_guard<std::recursive_mutex> lock(usersLock_);
    users_[jid] = user;
}

std::shared_ptr<UserInfo> UserManager::GetUser(const wxString& jid) const
{
    std::lock_guard<std::recursive_mutex> lock(usersLock_);
    const auto found = users_.find(jid);
    return found == users_.end() ? nullptr : found->second;
}

std::map<wxString, std::shared_ptr<UserInfo>> UserManager::GetUsers() const
{
    std::lock_guard<std::recursive_mutex> lock(usersLock_);
    return users_;
}

std::vector<std::shared_ptr<UserInfo>> UserManager::GetRecentContacts() const
{
    std::vector<std::shared_ptr<UserInfo>> contacts;
    for (const auto& entry : GetUsers())
        if (entry.second && entry.second->RecentContacted())
            contacts.push_back(entry.second);
    return contacts;
}

void UserManager::ClearUsers()
{
    std::lock_guard<std::recursive_mutex> usersLock(usersLock_);
    users_.clear();
    std::lock_guard<std::mutex> groupsLock(groupsLock_);
    groups_.clear();
}

bool UserManager::GroupsExists(const wxString& group) const
{
    std::lock_guard<std::mutex> lock(groupsLock_);
    return groups_.count(group) != 0;
}

void UserManager::AddGroup(const wxString& group)
{
    std::lock_guard<std::mutex> lock(groupsLock_);
    groups_.insert(group);
}

std::set<wxString> UserManager::GetGroups() const
{
    std::lock_guard<std::mutex> lock(groupsLock_);
    return groups_;
}

std::vector<LoginUserInfo> UserManager::GetRecentLoginUser() const
{
    return DatabaseManager::Instance()->GetRecentLoginUser();
}

LoginUserInfo UserManager::GetLastLoginUser() const
{
    return DatabaseManager::Instance()->GetLastLoginUser();
}

void UserManager::UpdateLastLoginUser(const LoginUserInfo& user) const
{
    DatabaseManager::Instance()->UpdateLastLoginUser(user);
}

wxString UserManager::GetLoginUserCookie(const LoginUserInfo& user) const
{
    return DatabaseManager::Instance()->GetLoginUserCookie(user);
}

void UserManager::UpdateLoginUserCookie(const LoginUserInfo& user)
{
    if (user.GetUserId() > 0)
        DatabaseManager::Instance()->UpdateLoginUserCookie(user);
}

wxDateTime UserManager::GetLastVerifyTime(const wxString& userName)
{
    return DatabaseManager::Instance()->GetLastVerifyTime(userName, CFGNAME_LASTVERIFYTIME);
}

void UserManager::SetLastVerifyTime(const wxString& userName, const wxDateTime& time)
{
    DatabaseManager::Instance()->SetLastVerifyTime(userName, CFGNAME_LASTVERIFYTIME, time);
}
