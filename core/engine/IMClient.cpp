#include "Log4cplus.h"

#include "IMClient.h"

#include "AppFolders.h"
#include "AutoReplySwitch.h"
#include "DatabaseManager.h"
#include "EncryptedLogger.h"
#include "Encryptor.h"
#include "FileManager.h"
#include "GroupManager.h"
#include "HttpKfUserLoginTask.h"
#include "HttpMessage.h"
#include "HttpResultGetServerIps.h"
#include "ImageManager.h"
#include "KorvexUserLoginTask.h"
#include "LogUploadThread.h"
#include "MultiTerminalSyncDatabase.h"
#include "UserFolderNames.h"
#include "UserManager.h"
#include "UserQueryDispatch.h"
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
const EncryptedLogger logger("IMClient");
// The response-code line has always gone to this logger; log readers look for it there.
const EncryptedLogger responseCodeLogger("MainDialog");

const char* const TimedOutText = "连接服务器超时";
const char* const DataErrorText = "数据格式错误";
const char* const UnreachableText = "暂时无法连接服务器，请稍后重试";
const char* const ServerErrorText = "服务器返回错误：";

const int EngineWorkerCount = 2;
const char* const ResourceSuffix = "WindowsDesktop";

const char* const LogConfigFile = "log.cfg";
const char* const LogFileProperty = "log4cplus.appender.ALL_MSGS.File";
const int RecentContactDays = 15;
const size_t MostSyncedPartners = 300;

bool EndsTheLogin(int responseCode)
{
    return responseCode >= 505 && responseCode <= 511;
}

bool IsSuccessCode(int responseCode)
{
    return responseCode >= 200 && responseCode <= 299;
}

// A keep-alive job dropped at Stop must not free a request still in flight: its
// continuations refer to the task.
std::shared_ptr<KeepHttpAliveTask> MakeKeepHttpAliveTask()
{
    return std::shared_ptr<KeepHttpAliveTask>(new KeepHttpAliveTask, [](KeepHttpAliveTask* task) {
        task->Cancel();
        try
        {
            task->Wait();
        }
        catch (const std::exception&)
        {
            // Cancelled, failed or ended before: all that matters is that it is over.
        }
        delete task;
    });
}
}

IMClient* IMClient::Instance()
{
    static IMClient instance;
    return &instance;
}

IMClient::IMClient()
    : WorkerBase(EngineWorkerCount)
    , httpTimeout_(HttpClientFactory::DefaultTimeout)
    , connManager_(
          [this](const ConnConfig& entry) { return xmppApp_.Login(entry.jid, entry.password, entry.host, entry.port); },
          [this] { GetServerIps(); })
{
    xmppApp_.SetAckCallback([this](const wxString& id) { ackManager_.OnAck(id); });
    xmppApp_.SetStatusCallback([this](const CoreXmpp::XmppStatus& status, const CoreXmpp::XmppError& error) {
        connManager_.OnConnStatus(status, error);
    });
    // The current user's details reply carries the merchant's auto-reply setting.
    AutoReplySwitch::Connect([this](bool on) { keyWordReplyManager_.SetAutoReply(on); });
    SetUserInfoCallback(nullptr);
    SetUserStatusCallback(nullptr);
    loginManager_.SetHttpLoginSuccessCallback([this] { OnHttpLoginSuccess(); });
    // The user registry's queries go out through this facade.
    UserQueryDispatch::Connect({
        [this](IMsg* message, UserQueryDispatch::Completion completion) { PostHttpMsg(message, std::move(completion)); },
        [this](IMHttpUserTaskResultBase* result) { return ProcessResponseCode(result); },
        [this](const wxString& jid) { UserManager::Instance()->QueryUserInfo(jid, userInfoCallback_); },
    });
}

IMClient::~IMClient() = default;

bool IMClient::Start()
{
    Stop();
    const bool started = WorkerBase::Start() && FileManager::Instance()->Start();
    connManager_.StartThread();
    return started;
}

void IMClient::Stop()
{
    WorkerBase::Stop();
    FileManager::Instance()->Stop();
    FileManager::Instance()->ClearFileMapping();
    ImageManager::Instance()->Stop();
    ImageManager::Instance()->Clear();
    UserManager::Instance()->Stop();
    UserManager::Instance()->ClearUsers();
    // The next account's requests must not carry this account's tokens.
    UserManager::Instance()->SetCurrentUser(nullptr);
    // The connection thread ends before the session is logged out, so no attempt it had
    // taken can open a session after the logout.
    connManager_.StopThread();
    xmppApp_.Logout();
    stopPauseSemaphore_.WaitTimeout(static_cast<unsigned long>(stopPause_.count()));
}

void IMClient::SetStateErrorCallback(StatusCallback callback)
{
    connManager_.SetErrorCallback(std::move(callback));
}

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
    connManager_.SetConnConfigs(BuildConnConfigs(reply), reply.GetRetryTimes());
}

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

bool IMClient::IsLoginSucceeded() const
{
    const ConnManager::State state = connManager_.GetState();
    return state == ConnManager::Connected || state == ConnManager::Reconnecting;
}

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
    const std::unique_ptr<IMsg> owned(message);
    if (message->GetMsgType() != MSG_GET_SERVER_IPS)
        return;
    const auto* reply = dynamic_cast<const HttpResultGetServerIps*>(message->GetMsgResult());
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
}

void IMClient::SetResponseCodeCallback(StatusCallback callback)
{
    std::lock_guard<std::mutex> lock(callbackLock_);
    responseCodeCallback_ = callback ? std::move(callback) : [](ErrorStatus, wxAny) {};
}

void IMClient::SetXmppSocketErrorCallback(SocketErrorCallback callback)
{
    xmppSocketErrorCallback_ = std::move(callback);
}

void IMClient::PostHttpMsg(IMsg* message, HttpMsgCallback completion, const wxString& cookie)
{
    if (message == nullptr)
        return;
    std::shared_ptr<HttpRequestTask> task;
    // A message without reply parser is not sent, but still handed back.
    if (message->GetMsgResult() != nullptr)
    {
        task = std::make_shared<HttpRequestTask>(message, CookieFor(message, cookie));
        task->SetTimeout(httpTimeout_);
        task->Run();
    }
    auto pending = std::make_shared<PendingHttpMsg>(task, message, std::move(completion));
    EnqueueWork([this, pending] { ProcessHttpMsg(*pending); });
}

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
    const auto* imResult = dynamic_cast<const IMHttpUserTaskResultBase*>(result.get());
    if (message->GetTokenCheck())
    {
        // An expired login is raised first; the requester still gets its message back.
        if (ProcessResponseCode(imResult) || dynamic_cast<const HttpRequestTaskResult*>(result.get()) == nullptr)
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
    if (imResult != nullptr && !IsSuccessCode(imResult->GetResponseCode()))
        pending.SetErrorText(wxString::FromUTF8(ServerErrorText) + imResult->GetErrorInfo());
}

IMClient::StatusCallback IMClient::ResponseCodeCallback()
{
    std::lock_guard<std::mutex> lock(callbackLock_);
    if (!responseCodeCallback_)
    {
        responseCodeCallback_ = [](ErrorStatus, wxAny) {};
        logger.Error("responseCodeCallback is nullptr");
        return nullptr;
    }
    return responseCodeCallback_;
}

bool IMClient::ProcessResponseCode(const IMHttpUserTaskResultBase* result)
{
    const StatusCallback callback = ResponseCodeCallback();
    if (!callback)
        return false;
    if (result == nullptr)
    {
        logger.Error("httpResult is nullptr");
        return false;
    }
    if (!EndsTheLogin(result->GetResponseCode()))
        return false;
    responseCodeLogger.Info(wxString::Format("Wrong Response Code is :%d", result->GetResponseCode()));
    callback(ERROR_LOGIN_EXPIRED, wxAny(0));
    return true;
}

void IMClient::KeepHttpAlive()
{
    auto task = MakeKeepHttpAliveTask();
    task->SetTimeout(httpTimeout_);
    task->Run();
    EnqueueWork([this, task] { ProcessKeepHttpAlive(task); });
}

void IMClient::ProcessKeepHttpAlive(const std::shared_ptr<HttpUserTaskBase>& task)
{
    // Only the request matters; the result is dropped unread.
    task->End();
}

wxString IMClient::CookieFor(IMsg* message, const wxString& cookie) const
{
    if (!cookie.empty() || message->GetServerType() == SERVER_PALMORA_IMG)
        return cookie;
    return loginManager_.GetLoginUser().GetCookie();
}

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

void IMClient::OnHttpLoginSuccess()
{
    const HttpLoginUserInfo login = loginManager_.GetHttpLoginUser();
    const UserFolderNames names(login.GetUserJid());
    auto user = std::make_shared<UserInfo>(names.GetBareJid());
    user->Update(login);
    if (!OpenUserData(names))
        return;
    InitLogSystem(names.GetBareJid(), login.GetIMToken());
    FillUserRegistry(login, user);
    ConnectXmpp(login);
    UserManager::Instance()->QueryRecentContacts(userInfoCallback_, RecentContactDays, wxString());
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
        logger.Error("The login reply's user JID cannot name the user's folder.");
        ReportLogin(LOGIN_FAILED, wxString::FromUTF8(LoginMananger::UnknownErrorText));
        return false;
    }
    DatabaseManager::SetUserName(names.GetUserName());
    DatabaseManager::Instance()->OpenUserDatabase();
    return true;
}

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
    ImageManager::Instance()->Start();
}

void IMClient::TrimMessageSyncStore()
{
    MultiTerminalSyncDatabase store;
    if (store.GetThatPersonGroup().size() > MostSyncedPartners)
        store.DeleteMessages();
    for (const wxString& partner : store.GetThatPersonGroup())
        store.Delete15DaysMultiTerminalSyncData(partner);
}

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
        properties.setProperty(LogFileProperty, folder + "/" + names.GetBareJid().utf8_string() + ".log");
        log4cplus::PropertyConfigurator configurator(properties);
        configurator.configure();
        xmppLogStream_ = std::make_unique<CoreXmpp::XmppLog4cplusStream>();
        auto* upload = new LogUploadThread(wxString::FromUTF8(folder), names.GetBareJid(), uploadToken);
        if (upload->Run() != wxTHREAD_NO_ERROR)
            delete upload;
    }
    catch (const std::exception& error)
    {
        // The login goes on without a log of its own.
        xmppLogStream_.reset();
        logger.Error(wxString::Format("Log set-up failed: %s", error.what()));
    }
}

void IMClient::LoginKf(LoginUserInfo& user, LoginCallback callback)
{
    {
        std::lock_guard<std::mutex> lock(loginLock_);
        loginCallback_ = std::move(callback);
    }
    Cancel();
    staffLoginUser_ = user;
    staffLoginUser_.SetPassword(wxString());
    if (user.GetType() == IM_TYPE_SERVICE_STAFF)
        StartStaffLogin(std::make_shared<HttpKfUserLoginTask>(user.GetType(), user.GetUserNameW(), user.GetPassword()));
    else
        StartStaffLogin(std::make_shared<KorvexUserLoginTask>(&staffLoginUser_, loginManager_.UseProxy()));
}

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
