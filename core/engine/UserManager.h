#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>

#include <wx/datetime.h>
#include <wx/string.h>

#include "LoginUserInfo.h"
#include "UserInfo.h"
#include "WorkerBase.h"

// The process-wide registry of the people the client knows: one shared record per jid, the
// current user and the friend group names. Its one worker thread applies the user queries'
// replies. The registry locks guard the map and the group set, not the records themselves.
class UserManager : public WorkerBase
{
public:
    // Name of the last phone-verification time in the user configuration table.
    static const wxString CFGNAME_LASTVERIFYTIME;

    static UserManager* Instance();

    ~UserManager() override;

    // Read without a lock by the request pipeline: it changes only at login.
    void SetCurrentUser(const std::shared_ptr<UserInfo>& user) { currentUser_ = user; }
    std::shared_ptr<UserInfo>& GetCurrentUser() { return currentUser_; }
    const std::shared_ptr<UserInfo>& GetCurrentUser() const { return currentUser_; }
    bool IsCurrentUser(const wxString& jid) const;

    bool UserExists(const wxString& jid) const;
    void SetUser(const wxString& jid, const std::shared_ptr<UserInfo>& user);
    // An empty pointer when the jid is not registered.
    std::shared_ptr<UserInfo> GetUser(const wxString& jid) const;
    // A copy of the map; the records are shared, not copied.
    std::map<wxString, std::shared_ptr<UserInfo>> GetUsers() const;
    // The records that came with the recent-contact list, in jid order.
    std::vector<std::shared_ptr<UserInfo>> GetRecentContacts() const;
    // Empties the map and the groups; the current user stays.
    void ClearUsers();
    void UpdateLatestUpdateTime(const wxDateTime& time) { latestUpdateTime_ = time; }
    wxDateTime GetLatestUpdateTime() const { return latestUpdateTime_; }

    bool GroupsExists(const wxString& group) const;
    void AddGroup(const wxString& group);
    std::set<wxString> GetGroups() const;

    // The saved accounts, on the calling thread's databases; errors as the database layer
    // handles them for each operation.
    std::vector<LoginUserInfo> GetRecentLoginUser() const;
    LoginUserInfo GetLastLoginUser() const;
    void UpdateLastLoginUser(const LoginUserInfo& user) const;
    wxString GetLoginUserCookie(const LoginUserInfo& user) const;
    // Only for an account that has its row already.
    void UpdateLoginUserCookie(const LoginUserInfo& user);
    wxDateTime GetLastVerifyTime(const wxString& userName);
    void SetLastVerifyTime(const wxString& userName, const wxDateTime& time);

private:
    UserManager();

    std::shared_ptr<UserInfo> currentUser_;
    wxDateTime latestUpdateTime_;
    std::map<wxString, std::shared_ptr<UserInfo>> users_;
    // Recursive: the query operations walk the registry while they hold the lock. Take it
    // before the groups lock when both are needed.
    mutable std::recursive_mutex usersLock_;
    std::set<wxString> groups_;
    mutable std::mutex groupsLock_;
};
