#include "IMClient.h"

#include "AutoReplySwitch.h"
#include "EncryptedLogger.h"
#include "Encryptor.h"
#include "HttpMessage.h"
#include "HttpResultGetServerIps.h"
#include "UserManager.h"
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
    , presenceManager_(&ackManager_, &xmppApp_,
                       [this](const wxString& jid) { UserManager::Instance()->QueryUserInfo(jid, userInfoCallback_); })
    , iqManager_(&xmppApp_, &ackManager_)
{
    // The bridge is built after the managers (it must be destroyed first), so its callbacks
    // are bound here rather than by the managers themselves.
    xmppApp_.SetPresenceCallback([this](const UserStatus& status) { presenceManager_.OnUserStatus(status); });
    xmppApp_.SetIqNoticeCallback([this](IQNotice& notice) { iqManager_.OnIqNotice(notice); });
    xmppApp_.SetAckCallback([this](const wxString& id) { ackManager_.OnAck(id); });
    xmppApp_.SetStatusCallback([this](const CoreXmpp::XmppStatus& status, const CoreXmpp::XmppError& error) {
        connManager_.OnConnStatus(status, error);
    });
    // The current user's details reply carries the merchant's auto-reply setting.
    AutoReplySwitch::Connect([this](bool on) { keyWordReplyManager_.SetAutoReply(on); });
    SetUserInfoCallback(nullptr);
    SetUserStatusCallback(nullptr);
}

IMClient::~IMClient() = default;

bool IMClient::Start()
{
    Stop();
    const bool started = WorkerBase::Start();
    connManager_.StartThread();
    return started;
}

void IMClient::Stop()
{
    WorkerBase::Stop();
    iqManager_.Stop();
    UserManager::Instance()->Stop();
    UserManager::Instance()->ClearUsers();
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
    {
        std::lock_guard<std::mutex> lock(loginLock_);
        httpLoginUser_ = reply;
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
        SetServerIps(reply->GetIps(), reply->GetRetryTimes());
    // A failed refresh still retries the addresses already known.
    const HttpLoginUserInfo login = GetHttpLoginUser();
    connManager_.ReplaceConnConfigs(BuildConnConfigs(login), login.GetRetryTimes());
}

HttpLoginUserInfo IMClient::GetHttpLoginUser() const
{
    std::lock_guard<std::mutex> lock(loginLock_);
    return httpLoginUser_;
}

void IMClient::SetServerIps(const std::vector<wxString>& ips, int retryTimes)
{
    std::lock_guard<std::mutex> lock(loginLock_);
    httpLoginUser_.SetIps(ips);
    httpLoginUser_.SetRetryTimes(retryTimes);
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
        task = std::make_shared<HttpRequestTask>(message, cookie);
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
