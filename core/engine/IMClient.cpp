/*
 * Runs one user's chat session from login to logout. The HTTP login reply leads to
 * OnHttpLoginSuccess, which opens the user's database, fills the user registry and gives the
 * server addresses to the connection manager; that one drives xmppApp_, whose events the
 * constructor routes to the message, presence, IQ and ack managers. HTTP requests are started by
 * the caller, waited for in queued work and handed back through a completion. loginLock_ guards
 * the JID, the password and the login callback, callbackLock_ the response-code callback. Start
 * and Stop frame a session, and the steps of Stop depend on their order.
 */
#include "Log4cplus.h"

#include "IMClient.h"

#include "AppFolders.h"
#include "AutoReplySwitch.h"
#include "CloseOnExecDailyAppender.h"
#include "DatabaseManager.h"
#include "EncryptedLogger.h"
#include "Encryptor.h"
#include "FileManager.h"
#include "GroupManager.h"
#include "HttpKfUserLoginTask.h"
#include "HttpMessage.h"
#include "HttpResultGetServerIps.h"
#include "ImageManager.h"
#include "Jid.h"
#include "KorvexUserLoginTask.h"
#include "LogUploadThread.h"
#include "MultiTerminalSyncDatabase.h"
#include "UserFolderNames.h"
#include "UserDatabaseWriter.h"
#include "UserManager.h"
#include "UserQueryDispatch.h"
#include "UserSettings.h"
#include "XmppLog4cplusStream.h"
#include "ExceptionTaskResult.h"
#include "HttpRequestTask.h"
#include "HttpRequestTaskResult.h"
#include "IMHttpUserTaskResultBase.h"
#include "IMsg.h"
#include "IMsgResult.h"
#include "KeepHttpAliveTask.h"
#include "PendingHttpMsg.h"

namespace
{
const EncryptedLogger imClientLogger("IMClient");
// The response-code line has always gone to this imClientLogger; log readers look for it there.
const EncryptedLogger responseCodeLogger("MainDialog");

const char* const TimedOutText = "连接服务器超时";
const char* const DataErrorText = "数据格式错误";
const char* const UnreachableText = "暂时无法连接服务器，请稍后重试";
const char* const ServerErrorText = "服务器返回错误：";

const int EngineWorkerCount = 2;
const char* const ResourceSuffix = "WindowsDesktop";
// How far back the recent-contact list reaches.
const int RecentContactDays = 15;

const char* const LogConfigFile = "log.cfg";
const char* const LogFileProperty = "log4cplus.appender.ALL_MSGS.File";
const size_t MostSyncedPartners = 300;

bool IMClientIsSuccessCode(int responseCode)
{
    return responseCode >= 200 && responseCode <= 299;
}
}

IMClient* IMClient::Instance()
{
    static IMClient instance;
    return &instance;
}

// The two functions given to the connection manager close a loop: it starts an attempt through the
// first and asks for new addresses through the second, and the answer returns by way of
// ProcessHttpMessage and ReplaceConnConfigs. The lambdas here hold a plain this pointer, so
// whatever keeps one must not call it after the engine is gone.
IMClient::IMClient()
    : WorkerBase(EngineWorkerCount)
    , httpTimeout_(HttpClientFactory::DefaultTimeout)
    , connManager_(
          [this](const ConnConfig& entry) { return xmppApp_.Login(entry.jid, entry.password, entry.host, entry.port); },
          [this] { GetServerIps(); })
    , messageManager_(&ackManager_, &xmppApp_)
    , presenceManager_(&ackManager_, &xmppApp_, [this](const wxString& jid) { QueryUserInfo(jid); })
    , iqManager_(&xmppApp_, &ackManager_)
{
    // The bridge is built after the managers (it must be destroyed first), so its callbacks
    // are bound here rather than by the managers themselves.
    xmppApp_.SetMessageCallback([this](Message& message) { messageManager_.OnReceiveMessage(message); });
    xmppApp_.SetPresenceCallback([this](const UserStatus& status) { presenceManager_.OnUserStatus(status); });
    xmppApp_.SetIqNoticeCallback([this](IQNotice& notice) { iqManager_.OnIqNotice(notice); });
    xmppApp_.SetAckCallback([this](const wxString& id) { ackManager_.OnAck(id); });
    messageManager_.SetStoreFailureCallback([this] { connManager_.ReportError(ERROR_HISTORY_NOT_KEPT, wxAny(0)); });
    xmppApp_.SetStatusCallback([this](const CoreXmpp::XmppStatus& status, const CoreXmpp::XmppError& error) {
        // The sender learns of a new session before anyone can see the client connected: it
        // sends its waiting messages again, and a message sent in between went out twice.
        if (status == CoreXmpp::XmppStatusOpen)
            messageManager_.OnConnectionChanged(true);
        connManager_.OnConnStatus(status, error);
        // For a loss the order is the reverse: the connection manager, whose state SendMessageW
        // asks, is told before the sender.
        if (status == CoreXmpp::XmppStatusClosed)
            messageManager_.OnConnectionChanged(false);
    });
    // The current user's details reply carries the merchant's auto-reply setting.
    AutoReplySwitch::Connect([this](bool on) { keyWordReplyManager_.SetAutoReply(on); });
    // The registry's requests and detail queries go through the engine.
    UserQueryDispatch::Connect({
        [this](IMsg* message, UserQueryDispatch::Completion completion) { PostHttpMsg(message, std::move(completion)); },
        [this](IMHttpUserTaskResultBase* result) { return ProcessResponseCode(result); },
        [this](const wxString& jid) { QueryUserInfo(jid); },
    });
    // Passing nullptr installs functions that do nothing, so the code that calls these members
    // needs no test for an empty std::function, which would throw when called.
    SetUserInfoCallback(nullptr);
    SetUserStatusCallback(nullptr);
    loginManager_.SetHttpLoginSuccessCallback([this] { OnHttpLoginSuccess(); });
}

IMClient::~IMClient()
{
    // The functions connected in the constructor capture this object; replacing them with an empty
    // set keeps a later query from reaching a destroyed engine.
    UserQueryDispatch::Connect({});
}

// A second Start runs a whole Stop first, so two sessions never overlap. The result covers the
// workers, the file store and the image store, and the first that fails keeps the later ones from
// starting. The connection thread is started in either case and has no part in the result.
bool IMClient::Start()
{
    if (running_.exchange(true))
        Stop();
    running_ = true;
    // Writes are taken again, for whichever user database is named.
    UserDatabaseWriter::Instance().BeginSession();
    bool started = WorkerBase::Start();
    if (started)
        started = FileManager::Instance()->Start();
    // Downloaded pictures are decoded on the image store's workers: they run from here, as the
    // downloads do, so a picture fetched before the login still reaches its caller.
    if (started)
        started = ImageManager::Instance()->Start();
    connManager_.StartThread();
    return started;
}

void IMClient::Stop()
{
    // Before the worker stops: it would otherwise wait for a report the server holds.
    messageManager_.StopReports();
    WorkerBase::Stop();
    messageManager_.Stop();
    iqManager_.Stop();
    // The worker may be waiting for an answer that would keep it, and the logout, for a while.
    FileManager::Instance()->CancelDownloads();
    FileManager::Instance()->Stop();
    FileManager::Instance()->ClearFileMapping();
    ImageManager::Instance()->Stop();
    ImageManager::Instance()->Clear();
    // The next account must read its own settings, not keep this one's.
    UserSettings::Instance()->SaveAndClear();
    // The next account's requests must not carry this account's tokens.
    UserManager::Instance()->SetCurrentUser(nullptr);
    // The connection thread ends before the session is logged out, so no attempt it had
    // taken can open a session after the logout.
    connManager_.StopThread();
    xmppApp_.Logout();
    // After the logout: until then presences and messages queue user queries, each holding a
    // running request, which would otherwise wait in the stopped registry for static
    // destruction and end there after the REST library's own threads are gone.
    UserManager::Instance()->Stop();
    UserManager::Instance()->ClearUsers();
    // Requests the stopping threads queued meanwhile are handed back now, for the same reason
    // and so that none runs in the next session.
    DropQueuedWork();
    // Last, once nothing of the session can queue a write any more: what was queued lands
    // before the user database may close or change, and a later write is refused.
    UserDatabaseWriter::Instance().EndSession();
    stopPauseSemaphore_.WaitFor(stopPause_);
}

void IMClient::SetStateErrorCallback(StatusCallback callback)
{
    connManager_.SetErrorCallback(std::move(callback));
}

// Stores the reply and derives the session's credentials from it before the connection entries are
// built. A JID without a slash gets a resource made of the token and the suffix, so the token T
// gives the resource T_WindowsDesktop; a JID that already has one is kept as it is. The password
// is held only in encrypted form from here on, and the entries carry that form.
void IMClient::ConnectXmpp(const HttpLoginUserInfo& reply)
{
    loginManager_.SetHttpLoginUser(reply);
    {
        std::lock_guard<std::mutex> lock(loginLock_);
        fullJid_ = reply.GetUserJid();
        if (!fullJid_.Contains("/"))
            fullJid_ << "/" << reply.GetToken() << "_" << ResourceSuffix;
        xmppPassword_ = Encryptor::EncryptText(reply.GetPassword());
    }
    // The block above has released loginLock_ by now, as it must: BuildConnConfigs takes the same
    // mutex, and a std::mutex cannot be locked twice by one thread.
    connManager_.SetConnConfigs(BuildConnConfigs(reply), reply.GetRetryTimes());
}

// Makes one entry for each host, in the order of the reply, which is the order in which they are
// tried. The entries differ only in the host. A reply without hosts gives an empty list, which
// fails a new login at once but leaves the known entries in place after a refresh.
std::vector<ConnConfig> IMClient::BuildConnConfigs(const HttpLoginUserInfo& reply) const
{
    std::lock_guard<std::mutex> lock(loginLock_);
    std::vector<ConnConfig> entries;
    for (const wxString& host : reply.GetIps())
    {
        ConnConfig entry;
        entry.jid = fullJid_;
        entry.password = xmppPassword_;
        entry.host = host;
        entry.port = reply.GetXmppPort();
        entries.push_back(entry);
    }
    return entries;
}

bool IMClient::IsConnected() const
{
    return connManager_.GetState() == ConnManager::Connected;
}

// A session that is being reconnected still counts as logged in, unlike in IsConnected; a first
// login that is still under way counts in neither.
bool IMClient::IsLoginSucceeded() const
{
    const ConnManager::State state = connManager_.GetState();
    return state == ConnManager::Connected || state == ConnManager::Reconnecting;
}

// True means only that the message was passed on while the state was Connected, not that it was
// sent or delivered. The connection can be lost between the check and the post.
bool IMClient::SendMessageW(const Message& message)
{
    if (!IsConnected())
        return false;
    messageManager_.PostMsg(message);
    return true;
}

bool IMClient::SendRaw(const wxString& text)
{
    return messageManager_.SendRawMsg(text);
}

void IMClient::PostPuller(IMsg* message)
{
    messageManager_.PostPuller(message);
}

void IMClient::SetHttpMsgCallback(HttpMsgCallback callback)
{
    messageManager_.SetHttpMsgCallback(std::move(callback));
}

// Runs when the connection manager needs fresh addresses. Stop clears the current user, so there
// may be none; the request then goes out with an empty JID and type 0 instead of reading a null
// pointer. The completion passes the message on to ProcessHttpMessage, which deletes it.
void IMClient::GetServerIps()
{
    const std::shared_ptr<UserInfo> user = UserManager::Instance()->GetCurrentUser();
    auto* message = new HttpMessage(MSG_GET_SERVER_IPS);
    message->SetAddress("im/getIps");
    message->AddParam("userJid", user ? user->GetUserJid() : wxString(), true);
    message->AddParam("type", wxString::Format("%d", user ? user->GetIdType() : 0), true);
    message->SetMsgResult(new HttpResultGetServerIps);
    PostHttpMsg(message, [this](IMsg* reply) { ProcessHttpMessage(reply); });
}

void IMClient::ProcessHttpMessage(IMsg* message)
{
    // The completion owns the message it gets back, so it is taken over before the type is checked
    // and is freed on every return.
    const std::unique_ptr<IMsg> owned(message);
    if (message->GetMsgType() != MSG_GET_SERVER_IPS)
        return;
    // The cast gives null for a missing result or one of another type. Such a reply is treated as
    // a failed refresh, not as the end of the login.
    const auto* reply = dynamic_cast<const HttpResultGetServerIps*>(message->GetMsgResult());
    // The login is over (and reported): no new connection for it.
    if (reply != nullptr && reply->EndedTheLogin())
        return;
    if (reply != nullptr && reply->IsHttpOk())
        loginManager_.SetServerIps(reply->GetIps(), reply->GetRetryTimes());
    // A failed refresh still retries the addresses already known.
    const HttpLoginUserInfo login = loginManager_.GetHttpLoginUser();
    connManager_.ReplaceConnConfigs(BuildConnConfigs(login), login.GetRetryTimes());
}

void IMClient::SetUserInfoCallback(JidCallback callback)
{
    userInfoCallback_ = callback ? std::move(callback) : [](wxString) {};
}

void IMClient::SetUserStatusCallback(JidCallback callback)
{
    userStatusCallback_ = callback ? std::move(callback) : [](wxString) {};
    presenceManager_.SetUserStatusUi(userStatusCallback_);
}

// The callback is swapped under the lock because ResponseCodeCallback may be copying it on another
// thread at that moment.
void IMClient::SetResponseCodeCallback(StatusCallback callback)
{
    std::lock_guard<std::mutex> lock(callbackLock_);
    responseCodeCallback_ = callback ? std::move(callback) : [](ErrorStatus, wxAny) {};
}

void IMClient::SetXmppSocketErrorCallback(SocketErrorCallback callback)
{
    xmppSocketErrorCallback_ = std::move(callback);
}

// Starts the request and returns without waiting; the reply is collected later by ProcessHttpMsg.
// The result is a weak pointer that can be used to cancel the request but does not keep it alive.
// It is empty when nothing was sent: for a null message, whose completion is never called, and for
// a message without a reply parser, whose completion still is.
std::weak_ptr<HttpUserTaskBase> IMClient::PostHttpMsg(IMsg* message, HttpMsgCallback completion, const wxString& cookie)
{
    if (message == nullptr)
        return {};
    std::shared_ptr<HttpRequestTask> task;
    // A message without reply parser is not sent, but still handed back.
    if (message->GetMsgResult() != nullptr)
    {
        task = std::make_shared<HttpRequestTask>(message, CookieFor(message, cookie));
        task->SetTimeout(httpTimeout_);
        task->Run();
    }
    auto pending = std::make_shared<PendingHttpMsg>(task, message, std::move(completion));
    // The lambda shares ownership of the pending request, and so of the task, until the work has
    // run. That is what keeps the weak pointer given to the caller valid in the meantime.
    EnqueueWork([this, pending] { ProcessHttpMsg(*pending); });
    return task;
}

// Waits for the reply, then fills in the error text, the response code and the cookie as far as
// the result has them. Each way out calls HandBack exactly once, as the last step, because the
// requester may delete the message there. A new early return must do the same, or the requester
// waits for good.
void IMClient::ProcessHttpMsg(PendingHttpMsg& pending)
{
    if (pending.GetTask() == nullptr)
    {
        pending.HandBack();
        return;
    }
    const std::unique_ptr<UserTaskResultBase> result = pending.GetTask()->End();
    if (!result)
    {
        pending.SetErrorText(wxString::FromUTF8(PendingHttpMsg::NoResultText));
        pending.HandBack();
        return;
    }
    WriteErrorText(pending, *result);
    IMsg* message = pending.GetMessage();
    // Null when the result is of another kind, so each use below either tests it or follows a true
    // answer from ProcessResponseCode, which refuses null. The message's own result needs no test:
    // a task exists only for a message that has one.
    const auto* imResult = dynamic_cast<const IMHttpUserTaskResultBase*>(result.get());
    if (message->GetTokenCheck())
    {
        // An expired login is raised first; the requester still gets its message back, with
        // the code that tells it not to try again.
        if (ProcessResponseCode(imResult))
        {
            message->GetMsgResult()->SetResponseCode(imResult->GetResponseCode());
            pending.HandBack();
            return;
        }
        // With the token check on, a result that is not a plain request result goes back with its
        // error text alone, without code or cookie. With the check off, the code and the cookie
        // are copied from any result that carries them.
        if (dynamic_cast<const HttpRequestTaskResult*>(result.get()) == nullptr)
        {
            pending.HandBack();
            return;
        }
    }
    if (imResult != nullptr)
    {
        message->GetMsgResult()->SetCookie(imResult->GetCookie());
        message->GetMsgResult()->SetResponseCode(imResult->GetResponseCode());
    }
    pending.HandBack();
}

// A request that failed before a usable reply came gets one of three texts: timed out, bad data,
// or unreachable for all other causes. A reply with a code outside 200 to 299 gets the server's
// own explanation appended to a fixed prefix. So 204 leaves the text untouched, while 404 writes
// one.
void IMClient::WriteErrorText(PendingHttpMsg& pending, const UserTaskResultBase& result) const
{
    if (const auto* failure = dynamic_cast<const ExceptionTaskResult*>(&result))
    {
        if (failure->IsTimedOut())
            pending.SetErrorText(wxString::FromUTF8(TimedOutText));
        else if (failure->IsDataError())
            pending.SetErrorText(wxString::FromUTF8(DataErrorText));
        else
            pending.SetErrorText(wxString::FromUTF8(UnreachableText));
        return;
    }
    const auto* imResult = dynamic_cast<const IMHttpUserTaskResultBase*>(&result);
    if (imResult != nullptr && !IMClientIsSuccessCode(imResult->GetResponseCode()))
        pending.SetErrorText(wxString::FromUTF8(ServerErrorText) + imResult->GetErrorInfo());
}

// Returns a copy, so the callback runs without callbackLock_ held and may itself set a new one.
// When none was ever set, the error is logged just once: the empty function stored here is what
// later calls find.
IMClient::StatusCallback IMClient::ResponseCodeCallback()
{
    std::lock_guard<std::mutex> lock(callbackLock_);
    if (!responseCodeCallback_)
    {
        responseCodeCallback_ = [](ErrorStatus, wxAny) {};
        imClientLogger.Error("responseCodeCallback is nullptr");
        return nullptr;
    }
    return responseCodeCallback_;
}

// Answers true only when the code ends the login and the callback has been told, and callers then
// stop processing the reply. The callback runs on the calling thread, which for an HTTP reply is
// the one doing the queued work, so it should not block.
bool IMClient::ProcessResponseCode(const IMHttpUserTaskResultBase* result)
{
    const StatusCallback callback = ResponseCodeCallback();
    if (!callback)
        return false;
    if (result == nullptr)
    {
        imClientLogger.Error("httpResult is nullptr");
        return false;
    }
    if (!IMsgResult::EndsTheLogin(result->GetResponseCode()))
        return false;
    responseCodeLogger.Info(wxString::Format("Wrong Response Code is :%d", result->GetResponseCode()));
    callback(ERROR_LOGIN_EXPIRED, wxAny(0));
    return true;
}

void IMClient::KeepHttpAlive()
{
    auto task = std::make_shared<KeepHttpAliveTask>();
    task->SetTimeout(httpTimeout_);
    task->Run();
    // The wait for the reply is left to the queued work, so the caller does not block for up to
    // the timeout. The lambda keeps the task alive until then.
    EnqueueWork([this, task] { ProcessKeepHttpAlive(task); });
}

void IMClient::ProcessKeepHttpAlive(const std::shared_ptr<HttpUserTaskBase>& task)
{
    // Only the request matters; the result is dropped unread.
    task->End();
}

// The image flag picks the store, and with it which arguments count: useProxy applies only to
// plain files, and the animation callback only to images.
void IMClient::DownloadImage(const wxString& url, bool image, DownloadCallback done,
                             ImageManager::AnimationCallback animated, bool useProxy)
{
    if (image)
        ImageManager::Instance()->DownloadImage(url, std::move(done), std::move(animated));
    else
        FileManager::Instance()->Download(url, false, useProxy, std::move(done));
}

void IMClient::DownloadImage(const wxString& url, bool image, DownloadCallback done, bool useProxy)
{
    DownloadImage(url, image, std::move(done), [](const wxString&) {}, useProxy);
}

void IMClient::DownloadFile(const wxString& url, DownloadCallback done)
{
    FileManager::Instance()->DownloadFile(url, std::move(done));
}

void IMClient::DownloadFileEx(const wxString& url, const wxString& localPath, DownloadCallback done)
{
    FileManager::Instance()->DownloadFileEx(url, localPath, std::move(done));
}

void IMClient::UploadFile(const wxString& filePath, const wxString& requestPath, UploadCallback done,
                          const wxString& server, std::map<wxString, wxString> fields)
{
    FileManager::Instance()->UploadFile(filePath, requestPath, std::move(done), server, std::move(fields), true);
}

void IMClient::UploadImage(const wxString& localPath, UploadCallback done, ImageManager::AnimationCallback animated)
{
    ImageManager::Instance()->UploadImage(localPath, std::move(done), std::move(animated));
}

bool IMClient::IsAnimation(const wxString& name)
{
    return GetRemoteImageManager()->IsAnimation(name);
}

wxImage IMClient::GetImage(const wxString& name, int maxWidth, int maxHeight, wxImage* unscaled)
{
    return GetRemoteImageManager()->GetImage(name, maxWidth, maxHeight, unscaled);
}

bool IMClient::GetAnimation(const wxString& name, wxString& localPath, wxAnimation& animation, std::vector<int>& delays)
{
    return GetRemoteImageManager()->GetAnimation(name, localPath, animation, delays);
}

RemoteImageManagerBase* IMClient::GetRemoteImageManager()
{
    return ImageManager::Instance();
}

void IMClient::QueryUserInfo(const wxString& jid)
{
    UserManager::Instance()->QueryUserInfo(jid, userInfoCallback_);
}

void IMClient::QueryRecentContacts()
{
    UserManager::Instance()->QueryRecentContacts(userInfoCallback_, RecentContactDays, wxString());
}

void IMClient::AddUser(const wxString& jid)
{
    // The registry asks for the details of a new user through QueryUserInfo.
    UserManager::Instance()->AddUser(jid);
}

// Own presences are dropped by comparing bare JIDs, without the resource, so those of the same
// account on another device are dropped as well. For others the registry entry is updated first
// and the callback is told afterwards, so that it reads the new status.
void IMClient::ProcessXmppPresenceStatus(const CoreXmpp::IXmppPresenceStatus& status)
{
    if (IsOwnAccount(status.GetJid()))
        return;
    const wxString jid = wxString::FromUTF8(CoreXmpp::Jid(status.GetJid()).Bare());
    UserManager* registry = UserManager::Instance();
    std::shared_ptr<UserInfo> user = registry->GetUser(jid);
    if (!user)
    {
        user = std::make_shared<UserInfo>(jid);
        // The user is registered before the details are asked for, so that another presence
        // arriving meanwhile finds the entry and does not send a second query.
        registry->SetUser(jid, user);
        QueryUserInfo(jid);
    }
    XmppPresenceInfo presence;
    presence.SetShow(status.GetShow());
    presence.SetStatus(wxString(status.GetStatusText()).utf8_string());
    user->Update(presence);
    userStatusCallback_(jid);
}

bool IMClient::IsOwnAccount(const std::string& jid) const
{
    std::lock_guard<std::mutex> lock(loginLock_);
    return CoreXmpp::Jid(jid).Bare() == CoreXmpp::Jid(fullJid_.utf8_string()).Bare();
}

// The database is written in queued work, so the caller, often the GUI, does not wait for the
// disk.
void IMClient::SaveUserSettings()
{
    EnqueueWork([] { UserSettings::Instance()->UpdateDatabase(); });
}

void IMClient::SetIQNoticeCallback(IQManager::IqNoticeCallback callback)
{
    iqManager_.SetCallback(std::move(callback));
}

void IMClient::SendIQNotice(IQNotice& notice)
{
    iqManager_.Send(notice);
}

void IMClient::SendIQMessageAck(IqMessageAckInfo& info)
{
    xmppApp_.SendIqMessageAck(info);
}

void IMClient::SendIQNoticeAck(IqNoticeMessageAckInfo& info)
{
    xmppApp_.SendIqNoticeAck(info);
}

void IMClient::SendUserStatus(UserStatus::Status status)
{
    presenceManager_.Send(UserStatus(status));
}

void IMClient::SendUserStatusDirected(wxString jid, UserStatus::Status status)
{
    UserStatus directed(status, jid);
    presenceManager_.SendDirected(directed);
}

// A cookie given by the caller wins; otherwise the login's cookie is used. For the server type
// tested here the argument is passed on even when empty, so the login's cookie is not sent there.
wxString IMClient::CookieFor(IMsg* message, const wxString& cookie) const
{
    if (!cookie.empty() || message->GetServerType() == SERVER_PALMORA_IMG)
        return cookie;
    return loginManager_.GetLoginUser().GetCookie();
}

// The callback is stored in three places, since three parts report on a login: the engine through
// ReportLogin, the login manager for the HTTP step and the connection manager for the XMPP step.
// All are set before the login starts, so that an early outcome is not lost.
void IMClient::Login(LoginUserInfo& user, LoginCallback callback)
{
    {
        std::lock_guard<std::mutex> lock(loginLock_);
        loginCallback_ = callback;
    }
    loginManager_.SetLoginCallback([callback](LoginStatus status, const wxAny& payload) { callback(status, payload); });
    connManager_.SetLoginCallback(callback);
    loginManager_.Login(user);
}

void IMClient::LoginHttp()
{
    loginManager_.LoginHttp();
}

void IMClient::LoginHttpSuccess()
{
    EnqueueWork([this] { OnHttpLoginSuccess(); });
}

// The callback is copied and then called with the lock released, because it may call
// LoginContinue, which takes the same lock.
void IMClient::ReportLogin(LoginStatus status, const wxAny& payload)
{
    LoginCallback callback;
    {
        std::lock_guard<std::mutex> lock(loginLock_);
        callback = loginCallback_;
    }
    if (callback)
        callback(status, payload);
}

// Sets the session up in the order its parts need each other. The user's folder and database come
// first, and if they fail the login is reported as failed and nothing else is started. The
// registry is filled and running before the XMPP connection is asked for, so that incoming
// presences find the team members, and before contacts and friends are queried through it.
void IMClient::OnHttpLoginSuccess()
{
    const HttpLoginUserInfo login = loginManager_.GetHttpLoginUser();
    const UserFolderNames names(login.GetUserJid());
    auto user = std::make_shared<UserInfo>(names.GetBareJid());
    user->Update(login);
    if (!OpenUserData(names))
        return;
    InitLogSystem(names.GetBareJid(), login.GetIMToken());
    for (const wxString& keptAs : DatabaseManager::TakeFilesKeptAside())
        imClientLogger.Error("A damaged database was moved aside; it is kept as " + keptAs + " and a new one is used.");
    FillUserRegistry(login, user);
    ConnectXmpp(login);
    QueryRecentContacts();
    UserManager::Instance()->QueryFriends(userInfoCallback_);
    FileManager::Instance()->LoadFileMapping();
    StartLoginThreads();
    if (login.GetSystemTime().IsValid())
        DatabaseManager::Instance()->SetLastVerifyTime(user->GetUserJid(), UserManager::CFGNAME_LASTVERIFYTIME,
                                                       login.GetSystemTime());
    TrimMessageSyncStore();
}

bool IMClient::OpenUserData(const UserFolderNames& names)
{
    // The JID comes from the server: its names must stay inside the data folder.
    if (!names.IsValid() || !AppFolders::Ensure(AppFolders::UserFolder(names.GetUserName().utf8_string())))
    {
        imClientLogger.Error("The login reply's user JID cannot name the user's folder.");
        ReportLogin(LOGIN_FAILED, wxString::FromUTF8(LoginMananger::UnknownErrorText));
        return false;
    }
    // The name is set before the open call, which takes no argument and relies on it to find this
    // user's database.
    DatabaseManager::SetUserName(names.GetUserName());
    const wxString damagedKeptAs = DatabaseManager::Instance()->OpenUserDatabaseReplacingDamaged();
    // A replaced database does not fail the login: the program is told where the damaged one went,
    // and the session goes on with the new one.
    if (!damagedKeptAs.empty())
        connManager_.ReportError(ERROR_STORE_REPLACED, wxAny(damagedKeptAs));
    return true;
}

// Rebuilds the registry from the login's teams. Groups are looked up by role, so two teams with
// the same role share a group, and one left from an earlier login is used again. The registry is
// started and knows the current user before that user's details are queried.
void IMClient::FillUserRegistry(const HttpLoginUserInfo& login, const std::shared_ptr<UserInfo>& user)
{
    UserManager& users = *UserManager::Instance();
    users.ClearUsers();
    for (const TeamInfo& team : login.GetTeams())
    {
        if (!GroupManager::Instance()->GetGroup(team.GetRole()))
            GroupManager::Instance()->AddGroup(std::make_shared<Group>(team.GetRole(), team.GetRoleid()));
        users.Update(team.GetRole(), team.GetTeamUsers());
    }
    users.SetTeamUpdated(userInfoCallback_);
    users.Start();
    users.SetCurrentUser(user);
    users.QueryCurUserInfo(user->GetUserJid());
}

void IMClient::StartLoginThreads()
{
    messageManager_.Start();
    iqManager_.Start();
}

// With more than 300 partners on record DeleteMessages is called; exactly 300 do not trigger it.
// The partners are then read again, so the loop works on what is left after that call and not on
// the first list.
void IMClient::TrimMessageSyncStore()
{
    MultiTerminalSyncDatabase store;
    if (store.GetThatPersonGroup().size() > MostSyncedPartners)
        store.DeleteMessages();
    for (const wxString& partner : store.GetThatPersonGroup())
        store.Delete15DaysMultiTerminalSyncData(partner);
}

// Points the logging at a file of the user's own and starts the upload of the log folder. Every
// failure is thrown to the single handler at the end, which drops the XMPP log stream and lets the
// login continue.
void IMClient::InitLogSystem(wxString logName, wxString uploadToken)
{
    try
    {
        const UserFolderNames names(logName);
        if (!names.IsValid())
            throw std::runtime_error("log name is not a file name");
        const std::string folder = AppFolders::LogFolder(names.GetUserName().utf8_string());
        if (!AppFolders::Ensure(folder))
            throw std::runtime_error("cannot create the log folder");
        log4cplus::helpers::Properties properties(LogConfigFile);
        const std::string logFile = folder + "/" + names.GetBareJid().utf8_string() + ".log";
        // Replaces the file name from the configuration, so it has to come before the configurator
        // is built from these properties.
        properties.setProperty(LogFileProperty, logFile);
        // log4cplus finds appender classes by name in a registry while it configures, so the
        // custom one must be registered first.
        CloseOnExecDailyAppender::Register();
        log4cplus::PropertyConfigurator configurator(properties);
        configurator.configure();
        xmppLogStream_ = std::make_unique<CoreXmpp::XmppLog4cplusStream>();
        // Only a thread that failed to start is deleted here. Once Run succeeds the pointer is let
        // go, so the thread has to delete itself, as a detached wxThread does.
        auto* upload = new LogUploadThread(wxString::FromUTF8(folder), names.GetBareJid(), uploadToken);
        if (upload->Run() != wxTHREAD_NO_ERROR)
            delete upload;
    }
    catch (const std::exception& error)
    {
        // The login goes on without a log of its own.
        xmppLogStream_.reset();
        imClientLogger.Error(wxString::Format("Log set-up failed: %s", error.what()));
    }
}

void IMClient::LoginKf(LoginUserInfo& user, LoginCallback callback)
{
    {
        std::lock_guard<std::mutex> lock(loginLock_);
        loginCallback_ = std::move(callback);
    }
    Cancel();
    // The copy is a member because a task that is given its address goes on running after this
    // call has returned. Its password is blanked; the service staff task takes the password from
    // the argument instead.
    staffLoginUser_ = user;
    staffLoginUser_.SetPassword(wxString());
    if (user.GetType() == IM_TYPE_SERVICE_STAFF)
        StartStaffLogin(std::make_shared<HttpKfUserLoginTask>(user.GetType(), user.GetUserNameW(), user.GetPassword()));
    else
        StartStaffLogin(std::make_shared<KorvexUserLoginTask>(&staffLoginUser_, loginManager_.UseProxy()));
}

// The task has two owners: pendingStaffLogin_, through which Cancel reaches it, and the queued
// work, which waits for its end. Cancel can therefore drop its reference while the wait is still
// going on.
void IMClient::StartStaffLogin(const std::shared_ptr<HttpUserTaskBase>& task)
{
    pendingStaffLogin_ = task;
    task->SetTimeout(httpTimeout_);
    task->Run();
    // Its reply has no reader; it is only waited for, so that the request ends.
    EnqueueWork([task] { task->End(); });
}

void IMClient::Cancel()
{
    if (pendingStaffLogin_)
        pendingStaffLogin_->Cancel();
    pendingStaffLogin_.reset();
}

// Replaces only the callback that ReportLogin uses; the login manager and the connection manager
// keep the one given to Login.
void IMClient::LoginContinue(LoginCallback callback)
{
    std::lock_guard<std::mutex> lock(loginLock_);
    loginCallback_ = std::move(callback);
}

void IMClient::LoginContinue2(LoginCallback callback)
{
    LoginContinue(std::move(callback));
}

void IMClient::LoginKfContinue(LoginCallback callback)
{
    LoginContinue(std::move(callback));
}
