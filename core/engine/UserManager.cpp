/*
 * Keeps the registry of users by JID, the group names and the current user, and fills them from
 * server replies. Friends, contacts and team members arrive separately and are merged into shared
 * records; each load then tries to start the batched detail queries. Task queries are started by
 * the caller and ended in queued work, while the friend list and the merchant's own record travel
 * as posted messages that come back to ProcessQueryFriends. Where the users lock and the groups
 * lock are both needed, the users lock is taken first.
 */
#include "UserManager.h"

#include "DatabaseManager.h"
#include "EncryptedLogger.h"
#include "HttpMessage.h"
#include "HttpRecentContactsQueryTask.h"
#include "HttpRecentContactsQueryTaskResult.h"
#include "HttpResultGetAllFriends.h"
#include "HttpResultQueryUserInfo.h"
#include "HttpUserQueryTask.h"
#include "HttpUserQueryTaskResult.h"
#include "MultiTerminalSyncDatabase.h"
#include "UserQueryDispatch.h"

namespace
{
const EncryptedLogger userManagerLogger("UserManager");

bool UserManagerIsSuccessCode(int code)
{
    return code >= 200 && code < 300;
}

// The task's parsed reply, or null when it failed: the failure is logged with `what`, and a
// code that ends the login has been reported.
template <typename Result>
std::unique_ptr<Result> EndQuery(HttpUserTaskBase& task, const char* what)
{
    std::unique_ptr<UserTaskResultBase> ended = task.End();
    // A missing result and one of another type both become null here, and the test below then
    // stops before it reads the error state.
    auto* result = dynamic_cast<Result*>(ended.get());
    if (result == nullptr || ended->IsError())
    {
        userManagerLogger.Error(wxString(what) + " Exception, Error!");
        return nullptr;
    }
    // Ownership moves to the typed pointer only after the checks, so the early return above still
    // frees the result.
    ended.release();
    std::unique_ptr<Result> owned(result);
    // ProcessResponseCode comes first so that it also sees replies whose code is outside 200 to
    // 299. If it returns true, the reply is dropped whatever its code.
    if (UserQueryDispatch::ProcessResponseCode(owned.get()) || !UserManagerIsSuccessCode(owned->GetResponseCode()))
        return nullptr;
    return owned;
}
}

// Part of the key the verify times are stored under: with another spelling, times already stored
// would no longer be found.
const wxString UserManager::CFGNAME_LASTVERIFYTIME("lastverfytime");

UserManager* UserManager::Instance()
{
    // Built by the first call; the language makes other threads calling at that moment wait until
    // it is complete.
    static UserManager instance;
    return &instance;
}

UserManager::UserManager()
    : WorkerBase(1)
{
}

UserManager::~UserManager() = default;

void UserManager::SetCurrentUser(const std::shared_ptr<UserInfo>& user)
{
    std::lock_guard<std::mutex> lock(currentUserLock_);
    currentUser_ = user;
}

std::shared_ptr<UserInfo> UserManager::GetCurrentUser() const
{
    std::lock_guard<std::mutex> lock(currentUserLock_);
    // The caller gets its own reference, so the record stays alive even if SetCurrentUser replaces
    // it meanwhile.
    return currentUser_;
}

bool UserManager::IsCurrentUser(const wxString& jid) const
{
    const std::shared_ptr<UserInfo> user = GetCurrentUser();
    // The whole JID is compared exactly: a difference in case or an added resource gives false, as
    // does having no current user.
    return user && user->GetUserJid() == jid;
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
    // A copy of the map, so callers can walk it without the lock. The records themselves are
    // shared with the registry, not copied.
    return users_;
}

std::vector<std::shared_ptr<UserInfo>> UserManager::GetRecentContacts() const
{
    std::vector<std::shared_ptr<UserInfo>> contacts;
    // The loop walks a copy, so the registry is not locked while the records are asked. SetUser
    // accepts a null record, hence the first test.
    for (const auto& entry : GetUsers())
        if (entry.second && entry.second->RecentContacted())
            contacts.push_back(entry.second);
    return contacts;
}

void UserManager::ClearUsers()
{
    // Users before groups, the same order as in the friends' Update; the reverse order here could
    // deadlock with it.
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
    // A user id of 0 or below leaves the stored cookie as it is.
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

std::shared_ptr<UserInfo> UserManager::FindOrAddUser(const wxString& jid)
{
    // The Update methods call this with the lock already held, which works only because the mutex
    // is recursive.
    std::lock_guard<std::recursive_mutex> lock(usersLock_);
    // An unknown jid gets a null entry here, filled just below; a null stored through SetUser is
    // replaced the same way.
    auto& user = users_[jid];
    if (!user)
        user = std::make_shared<UserInfo>(jid);
    return user;
}

void UserManager::AddUser(const wxString& jid)
{
    std::shared_ptr<UserInfo> user;
    {
        // The check and the insertion share one lock, so of two threads adding the same jid only
        // one goes on to send the query.
        std::lock_guard<std::recursive_mutex> lock(usersLock_);
        if (users_.count(jid) != 0)
            return;
        user = std::make_shared<UserInfo>(jid);
        users_[jid] = user;
    }
    // The lock is released by now, so the query does not hold up readers of the registry.
    user->SetLastChatTime(wxDateTime::Now());
    UserQueryDispatch::QueryUserInfo(jid);
}

void UserManager::Update(const std::vector<FriendUserInfo>& friends, const UserInfoCallback& callback)
{
    std::lock_guard<std::recursive_mutex> usersLock(usersLock_);
    // This mutex is not recursive and stays locked to the end of the method: nothing reached from
    // here, QueryUserInfos included, may call AddGroup, GetGroups or GroupsExists.
    std::lock_guard<std::mutex> groupsLock(groupsLock_);
    for (const FriendUserInfo& friendUser : friends)
    {
        FindOrAddUser(friendUser.GetJid())->Update(friendUser);
        for (const wxString& group : friendUser.GetGroups())
            groups_.insert(group);
    }
    // Set after the merge, so the detail queries that may follow include the friends just added.
    friendsLoaded_ = true;
    QueryUserInfos(callback);
}

void UserManager::Update(const std::vector<ContactUserInfo>& contacts, const UserInfoCallback& callback)
{
    // The store is read before the lock: it waits for the writer, which may be busy with a
    // burst, and the window reads the registry for every message it shows.
    const std::vector<ContactStoreState> stored = MultiTerminalSyncDatabase().GetContactStoreStates(contacts);
    std::lock_guard<std::recursive_mutex> lock(usersLock_);
    // The states are matched to the contacts by position, so the store must return one for each
    // contact, in the same order.
    for (size_t index = 0; index < contacts.size(); ++index)
        FindOrAddUser(contacts[index].GetUserJid())->Update(contacts[index], stored[index]);
    contactsLoaded_ = true;
    QueryUserInfos(callback);
}

void UserManager::Update(const wxString& role, const std::vector<TeamUserInfo>& members)
{
    // Handles one role's members and neither sets a loaded flag nor starts queries; SetTeamUpdated
    // does both once the roles are in.
    std::lock_guard<std::recursive_mutex> lock(usersLock_);
    for (const TeamUserInfo& member : members)
        FindOrAddUser(member.GetUserJid())->Update(role, member);
}

void UserManager::SetTeamUpdated(const UserInfoCallback& callback)
{
    teamLoaded_ = true;
    QueryUserInfos(callback);
}

void UserManager::QueryUserInfo(const wxString& jid, const UserInfoCallback& callback)
{
    // Does not ask AllUpdated, so a single user can be looked up before the lists have loaded.
    BeginHttpUserQuery(std::make_shared<HttpUserQueryTask>(std::vector<wxString>{jid}), callback);
}

void UserManager::QueryUserInfos(const UserInfoCallback& callback)
{
    // The friend, contact and team loads all end here, in whatever order they finish; a call made
    // before AllUpdated holds sends nothing.
    if (!AllUpdated())
        return;
    auto task = std::make_shared<HttpUserQueryTask>(std::vector<wxString>());
    for (const auto& entry : GetUsers())
    {
        task->AddUserJid(entry.first);
        // A full task is sent and a new one begun. If the batch size were 100, 250 users would
        // give two full tasks here and one of 50 after the loop.
        if (task->GetUserCount() == userQueryBatchSize)
        {
            BeginHttpUserQuery(task, callback);
            task = std::make_shared<HttpUserQueryTask>(std::vector<wxString>());
        }
    }
    // When the users fill the last batch exactly, or there are none, the remaining task is empty
    // and is not sent.
    if (task->GetUserCount() != 0)
        BeginHttpUserQuery(task, callback);
}

void UserManager::BeginHttpUserQuery(std::shared_ptr<HttpUserTaskBase> task, UserInfoCallback callback)
{
    // Calling an empty std::function throws, so a missing callback becomes one that does nothing
    // and the processing can call it unchecked.
    if (!callback)
        callback = [](const wxString&) {};
    if (!task)
        return;
    // Run precedes the queueing because the queued work calls End on this task. The lambda's
    // shared pointer keeps the task alive until then.
    task->Run();
    EnqueueWork([this, task, callback] { ProcessHttpUserQuery(task, callback); });
}

void UserManager::ProcessHttpUserQuery(const std::shared_ptr<HttpUserTaskBase>& task, const UserInfoCallback& callback)
{
    // After a failed query no record changes and the callback is not called.
    const auto result = EndQuery<HttpUserQueryTaskResult>(*task, "ProcessHttpUserQuery");
    if (!result)
        return;
    for (const IMUserInfo& found : result->GetUsers())
    {
        const wxString jid = found.GetUserJid();
        // A record without a jid would be registered under the empty key and asked for again.
        if (jid.empty())
            continue;
        const std::shared_ptr<UserInfo> me = GetCurrentUser();
        // The merchant's own record is not entered in the registry here, and the callback is not
        // called for it. Without a current user, each record with a jid is treated as a contact.
        if (!me || me->GetUserJid() != jid)
        {
            FindOrAddUser(jid)->Update(found);
            callback(jid);
        }
        else if (!result->IsBatch())
        {
            // Only a query of the merchant alone carries the merchant's own settings.
            me->Update(found);
        }
    }
}

void UserManager::QueryRecentContacts(const UserInfoCallback& callback, int beforeDays, const wxString& latestUpdateTime)
{
    auto task = std::make_shared<HttpRecentContactsQueryTask>(beforeDays, latestUpdateTime);
    task->Run();
    EnqueueWork([this, task, callback] { ProcessHttpRecentContactsQuery(task, callback); });
}

void UserManager::ProcessHttpRecentContactsQuery(const std::shared_ptr<HttpUserTaskBase>& task,
                                                 const UserInfoCallback& callback)
{
    const auto result = EndQuery<HttpRecentContactsQueryTaskResult>(*task, "ProcessHttpRecentContactsQuery");
    if (!result)
        return;
    // The order matters: the messages are saved before Update reads the contacts' store states,
    // and the update time is passed on last, when the contacts it covers have been merged. A
    // failed query returns before this and leaves the time alone.
    ProcessRecentContacts(result->GetContacts());
    Update(result->GetContacts(), callback);
    UpdateLatestUpdateTime(result->GetLatestUpdateTime());
}

void UserManager::ProcessRecentContacts(const std::vector<ContactUserInfo>& contacts)
{
    // Messages are taken from the contact list at the first login only; later replies just update
    // the registry.
    if (!MultiTerminalSyncDatabase().IsMultiTerminalSyncFirstLogin())
        return;
    for (const ContactUserInfo& contact : contacts)
        SaveMessageByRecentContacts(contact);
}

void UserManager::SaveMessageByRecentContacts(const ContactUserInfo& contact)
{
    const wxString sender = contact.GetLastChatSenderJid();
    const wxString peer = contact.GetUserJid();
    const std::shared_ptr<UserInfo> currentUser = GetCurrentUser();
    const wxString me = currentUser ? currentUser->GetUserJid() : wxString();
    // Each contact yields one message, its last chat, filed under the contact whichever side wrote
    // it.
    MultiTerminalSyncDatabase::StoredMessage message;
    message.id = contact.GetMessageId();
    message.from = sender;
    // Received when the contact wrote last, else sent by the merchant's side to the contact.
    message.to = sender == peer ? me : peer;
    message.thatPerson = peer;
    message.content = contact.GetLastChatContent();
    message.seqId = contact.GetSeqId().ToString();
    message.time = contact.GetLastChatTime();
    MultiTerminalSyncDatabase().SaveMessage(message);
}

void UserManager::QueryFriends(const UserInfoCallback& callback)
{
    auto* message = new HttpMessage(MSG_GET_ALL_FRIENDS);
    message->SetAddress("im/friends/getAllFriendsInfo");
    const std::shared_ptr<UserInfo> me = GetCurrentUser();
    message->AddParam("myJid", me ? me->GetUserJid() : wxString(), true);
    message->AddParam("groupType", wxString(), true);
    message->SetMsgResult(new HttpResultGetAllFriends(callback));
    // From here on the message belongs to the dispatch and then to ProcessQueryFriends, which
    // frees it; it must not be touched after this call.
    UserQueryDispatch::PostHttpMsg(message, [this](IMsg* done) { ProcessQueryFriends(done); });
}

void UserManager::QueryCurUserInfo(const wxString& jid)
{
    auto* message = new HttpMessage(MSG_QUERY_USER_INFO);
    message->SetAddress("im/user/userInfo");
    message->AddParam("userjid", jid, true);
    message->SetMsgResult(new HttpResultQueryUserInfo());
    // Shares its completion with QueryFriends; the message type tells the two replies apart.
    UserQueryDispatch::PostHttpMsg(message, [this](IMsg* done) { ProcessQueryFriends(done); });
}

void UserManager::ProcessQueryFriends(IMsg* message)
{
    // Frees the message on every way out. The reply is reached through the message, so it must not
    // be kept beyond this method.
    std::unique_ptr<IMsg> owned(message);
    IMsgResult* reply = message->GetMsgResult();
    const bool ok = reply != nullptr && reply->IsHttpOk();
    switch (message->GetMsgType())
    {
    case MSG_GET_ALL_FRIENDS:
        // A failed reply merges nothing, leaves friendsLoaded_ as it was and does not call the
        // callback.
        if (ok)
        {
            // The cast is unchecked and relies on QueryFriends pairing this message type with this
            // result class; the case below relies on QueryCurUserInfo in the same way. A change to
            // either pairing must be made in both places.
            auto* friends = static_cast<HttpResultGetAllFriends*>(reply);
            Update(friends->GetFriends(), friends->GetCallback());
        }
        break;
    case MSG_QUERY_USER_INFO:
        // The current user is read when the reply arrives, not when the query was sent. If none is
        // set by then, the reply is dropped and logged like a failed one.
        if (const std::shared_ptr<UserInfo> me = GetCurrentUser(); ok && me)
            me->Update(static_cast<HttpResultQueryUserInfo*>(reply)->GetUserInfo());
        else
            userManagerLogger.Error("Query curuser info fail!");
        break;
    default:
        break;
    }
}
