#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

#include "LoginUserInfo.h"
#include "UserInfo.h"
#include "WorkerBase.h"

class HttpUserTaskBase;
class IMsg;

// The process-wide registry of the people the client knows: one shared record per jid, the
// current user and the friend group names. Its one worker thread applies the user queries'
// replies. The registry locks guard the map and the group set, not the records themselves.
class UserManager : public WorkerBase
{
public:
    // Told the jid of every user whose record a user-details reply has just updated; runs on
    // the user-query worker.
    using UserInfoCallback = std::function<void(const wxString&)>;

    // Name of the last phone-verification time in the user configuration table.
    static const wxString CFGNAME_LASTVERIFYTIME;

    static UserManager* Instance();

    ~UserManager() override;

    // Logout clears the current user while the XMPP thread and the workers may be reading it:
    // each reader gets a pointer of its own, so the record it holds stays valid until it is
    // done with it.
    void SetCurrentUser(const std::shared_ptr<UserInfo>& user);
    std::shared_ptr<UserInfo> GetCurrentUser() const;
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

    // Filling the registry from the server. Once the teams, the recent contacts and the
    // friends have all been applied, every later fill asks the details of every user again.

    // Registers an unknown jid and asks for its details; a known jid is left alone.
    void AddUser(const wxString& jid);
    void Update(const std::vector<FriendUserInfo>& friends, const UserInfoCallback& callback);
    void Update(const std::vector<ContactUserInfo>& contacts, const UserInfoCallback& callback);
    void Update(const wxString& role, const std::vector<TeamUserInfo>& members);
    void SetTeamUpdated(const UserInfoCallback& callback);
    void QueryUserInfo(const wxString& jid, const UserInfoCallback& callback);
    void QueryRecentContacts(const UserInfoCallback& callback, int beforeDays, const wxString& latestUpdateTime);
    void QueryFriends(const UserInfoCallback& callback);
    void QueryCurUserInfo(const wxString& jid);

private:
    // Most jids in one user-details request.
    static const size_t userQueryBatchSize = 50;

    UserManager();

    // The record of the jid, created and registered when absent; under the users lock.
    std::shared_ptr<UserInfo> FindOrAddUser(const wxString& jid);
    void QueryUserInfos(const UserInfoCallback& callback);
    void BeginHttpUserQuery(std::shared_ptr<HttpUserTaskBase> task, UserInfoCallback callback);
    void ProcessHttpUserQuery(const std::shared_ptr<HttpUserTaskBase>& task, const UserInfoCallback& callback);
    void ProcessHttpRecentContactsQuery(const std::shared_ptr<HttpUserTaskBase>& task,
                                        const UserInfoCallback& callback);
    void ProcessQueryFriends(IMsg* message);
    void ProcessRecentContacts(const std::vector<ContactUserInfo>& contacts);
    void SaveMessageByRecentContacts(const ContactUserInfo& contact);
    bool AllUpdated() const { return contactsLoaded_ && teamLoaded_ && friendsLoaded_; }

    std::shared_ptr<UserInfo> currentUser_;
    mutable std::mutex currentUserLock_;
    wxDateTime latestUpdateTime_;
    std::map<wxString, std::shared_ptr<UserInfo>> users_;
    // Recursive: the query operations walk the registry while they hold the lock. Take it
    // before the groups lock when both are needed.
    mutable std::recursive_mutex usersLock_;
    std::set<wxString> groups_;
    mutable std::mutex groupsLock_;
    // Set by the first fill of each source and never cleared.
    std::atomic<bool> contactsLoaded_{false};
    std::atomic<bool> teamLoaded_{false};
    std::atomic<bool> friendsLoaded_{false};
};
