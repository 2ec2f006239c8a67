#include "app/AppDelegate.h"

#include <wx/app.h>

#include "AppFolders.h"
#include "DatabaseManager.h"
#include "EncryptedLogger.h"
#include "IMClient.h"
#include "Message.h"
#include "PresenceManager.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "UserSettings.h"
#include "UserStatus.h"
#include "app/StoreReplacedNotice.h"
#include "app/TessaroUiApp.h"
#include "bus/AppExitEvent.h"
#include "bus/ErrorStatusEvent.h"
#include "bus/LoginEvent.h"
#include "bus/UiCommand.h"
#include "bus/UiModuleId.h"
#include "bus/UiParam.h"
#include "delegates/HttpUiDelegate.h"
#include "delegates/MainUi.h"
#include "delegates/XmppUiDelegate.h"
#include "dialogs/UserTipDialog.h"
#include "dialogs/UserTipTitleDialog.h"
#include "dialogs/WebEngineWarmUp.h"
#include "platform/DesktopIdleTime.h"
#include "platform/LoginLock.h"

namespace
{
const EncryptedLogger& AppDelegateLog()
{
    static const EncryptedLogger logger("AppDelegate");
    return logger;
}

// The program's application object, when it is the running one (tests run another).
TessaroUiApp* ProgramApp()
{
    return dynamic_cast<TessaroUiApp*>(wxTheApp);
}

LoginLock& HostLoginLock()
{
    static LoginLock lock(AppFolders::RuntimeFolder());
    return lock;
}

UserStatus::Status InitialShow(int loginStatus)
{
    switch (loginStatus)
    {
    case 2:
        return UserStatus::DoNotDisturb;
    case 3:
        return UserStatus::Away;
    default:
        return UserStatus::Online;
    }
}
}

AppDelegate::AppDelegate(MainUi* mainUi)
    : mainUi_(mainUi), awayCheckTimer_(this), presenceResendTimer_(this), idleTime_(std::make_unique<DesktopIdleTime>())
{
    IMClient* client = IMClient::Instance();
    client->SetStateErrorCallback([this](ErrorStatus status, wxAny value) { OnStateError(status, value); });
    client->SetResponseCodeCallback([this](ErrorStatus status, wxAny value) { OnStateError(status, value); });
    Bind(wxEVT_TIMER, &AppDelegate::OnTimer, this);
    Bind(ERROR_STATUS_EVENT, &AppDelegate::OnErrorStatus, this);
    Bind(LOGIN_EVENT, &AppDelegate::OnLoginEvent, this);
    Bind(APP_EXIT_EVENT, &AppDelegate::OnExit, this);
}

AppDelegate::~AppDelegate()
{
    if (reconnectTip_)
        reconnectTip_->Destroy();
    StopTimers();
    Unbind(wxEVT_TIMER, &AppDelegate::OnTimer, this);
    Unbind(ERROR_STATUS_EVENT, &AppDelegate::OnErrorStatus, this);
    Unbind(LOGIN_EVENT, &AppDelegate::OnLoginEvent, this);
    Unbind(APP_EXIT_EVENT, &AppDelegate::OnExit, this);
}

void AppDelegate::SetIdleTime(std::unique_ptr<IdleTime> idleTime)
{
    idleTime_ = std::move(idleTime);
}

void AppDelegate::Start()
{
    Dispatch(UI_TRAY_ICON, UI_CMD_CREATE);
    // Until the login the merchant sees the login window and the tray icon only: the hidden main
    // bar and chat window are built by the first message for them (the login's at the latest).
    mainUi_->DeferModules({UI_MAIN_BAR, UI_CHAT_WINDOW});
    ShowLogin();
}

void AppDelegate::ShowLogin()
{
    IMClient::Instance()->Start();
    Dispatch(UI_LOGIN, UI_CMD_CREATE);
}

void AppDelegate::PostExit()
{
    QueueEvent(new wxCommandEvent(APP_EXIT_EVENT));
}

bool AppDelegate::AcquireAccountLock(const wxString& account)
{
    if (TessaroUiApp* app = ProgramApp())
        return app->AcquireLoginMutex(account);
    return HostLoginLock().Acquire(account);
}

void AppDelegate::ReleaseAccountLock()
{
    if (TessaroUiApp* app = ProgramApp())
        app->ReleaseLoginMutex();
    else
        HostLoginLock().Release();
}

std::function<void(LoginStatus)> AppDelegate::MakeLoginCallback()
{
    return [this](LoginStatus status) {
        auto* event = new LoginEvent(-1, LOGIN_EVENT);
        event->SetStatus(status);
        QueueEvent(event);
    };
}

void AppDelegate::OnStateError(ErrorStatus status, const wxAny& value)
{
    auto* event = new ErrorStatusEvent(-1, ERROR_STATUS_EVENT);
    event->SetStatus(status);
    event->SetValue(value);
    QueueEvent(event);
}

void AppDelegate::OnErrorStatus(ErrorStatusEvent& event)
{
    EnsureReconnectTip();
    switch (event.GetStatus())
    {
    case ERROR_LOGGED_IN_ELSEWHERE:
        OnLoggedInElsewhere();
        break;
    case ERROR_LOGIN_EXPIRED:
        OnCredentialsExpired();
        break;
    case ERROR_DISCONNECTED:
        OnDisConnected();
        break;
    case ERROR_RECONNECTED:
    {
        bool showTip = false;
        event.GetValue().GetAs(&showTip);
        OnReConnected(showTip);
        break;
    }
    case ERROR_RECONNECT_FAILED:
        reconnectTip_->ShowReconnectFailed();
        break;
    case ERROR_RECONNECT_FAILED_2:
        reconnectTip_->ShowStillReconnecting();
        break;
    case ERROR_HISTORY_NOT_KEPT:
        OnHistoryNotKept();
        break;
    case ERROR_STORE_REPLACED:
    {
        wxString keptAs;
        event.GetValue().GetAs(&keptAs);
        OnStoreReplaced(keptAs);
        break;
    }
    default:
        break;
    }
}

void AppDelegate::OnLoggedInElsewhere()
{
    Logout();
    // Boxes on this stack take no parent: the logout may just have queued the top window for
    // deletion, and its end would delete the box from under its modal run.
    UserTipDialog question(nullptr);
    question.SetPlainMessage(wxString::FromUTF8("该账号已在其他设备登陆，您被迫下线。"));
    question.SetFirstButtonLabel(wxString::FromUTF8("退出"));
    question.SetSecondButtonLabel(wxString::FromUTF8("登陆"));
    if (question.ShowModal() != wxID_OK)
        loginUser_.SetLoginOperateType(LOGIN_OPERATE_RELOGIN);
    ShowLogin();
}

void AppDelegate::OnCredentialsExpired()
{
    // A second report while the notice is open, or one without a login, changes nothing.
    if (credentialsNoticeOpen_)
        return;
    credentialsNoticeOpen_ = true;
    if (IMClient::Instance()->IsLoginSucceeded())
    {
        Logout();
        UserTipDialog notice(nullptr);
        notice.SetPlainMessage(wxString::FromUTF8("用户名和密码过期，请重新登录！"));
        notice.SetFirstButtonLabel(wxString::FromUTF8("确定"));
        notice.ShowModal();
        ShowLogin();
    }
    credentialsNoticeOpen_ = false;
}

void AppDelegate::OnHistoryNotKept()
{
    // Chatting goes on; the merchant learns once a session that this machine's history has gaps.
    AppDelegateLog().Warn("sent messages are not stored locally");
    // No parent: a report that comes right after the login finds the login window on top,
    // already queued for deletion.
    UserTipDialog notice(nullptr);
    notice.SetPlainMessage(wxString::FromUTF8("本机聊天记录保存失败：消息照常收发，但本地历史记录可能不完整。"));
    notice.SetFirstButtonLabel(wxString::FromUTF8("确定"));
    notice.ShowModal();
}

void AppDelegate::OnStoreReplaced(const wxString& keptAs)
{
    StoreReplacedNotice::ShowForHistory(keptAs);
}

void AppDelegate::EnsureReconnectTip()
{
    if (reconnectTip_)
        return;
    reconnectTip_ = UserTipTitleDialog::CreateReconnectTip(nullptr);
    reconnectTip_->SetTimerPeriods(static_cast<int>(periods_.reconnectTipDots.count()),
                                   static_cast<int>(periods_.reconnectTipHide.count()));
}

void AppDelegate::OnDisConnected()
{
    AppDelegateLog().Info("OnDisConnected!");
    mainUi_->GetXmppDelegate().StopKeepAlive();
    IMClient::Instance()->GetPresenceSendManager()->Stop();
    awayCheckTimer_.Stop();
    Dispatch(UI_TRAY_ICON, UI_CMD_DISCONNECTED);
    Dispatch(UI_CHAT_WINDOW, UI_CMD_DISCONNECTED);
    reconnectTip_->ShowConnectionLost();
}

void AppDelegate::OnReConnected(bool showTip)
{
    AppDelegateLog().Info("OnReConnected!");
    XmppUiDelegate& xmpp = mainUi_->GetXmppDelegate();
    xmpp.StartKeepAlive();
    xmpp.SendMessageAck();
    xmpp.SendNoticeAck();
    IMClient::Instance()->GetPresenceSendManager()->Start();
    if (!awayCheckTimer_.IsRunning())
        awayCheckTimer_.Start(static_cast<int>(periods_.awayCheck.count()));
    xmpp.SetUserStatus(static_cast<UserStatus::Status>(CurrentShow()));
    Dispatch(UI_TRAY_ICON, UI_CMD_RECONNECTED);
    Dispatch(UI_CHAT_WINDOW, UI_CMD_RECONNECTED);
    reconnectTip_->ShowReconnected(showTip);
}

void AppDelegate::OnLoginEvent(LoginEvent& event)
{
    if (event.GetStatus() == LOGIN_CONNECTED)
        OnLoginStatusSuccess();
}

void AppDelegate::OnLoginStatusSuccess()
{
    loggedIn_ = true;
    Message::bIMSeller = true;
    XmppUiDelegate& xmpp = mainUi_->GetXmppDelegate();
    xmpp.StartKeepAlive();
    xmpp.SendMessageAck();
    xmpp.SendNoticeAck();
    IMClient::Instance()->GetPresenceSendManager()->Start();
    mainUi_->GetHttpDelegate().StartKeepAlive();
    const std::shared_ptr<UserInfo> self = UserManager::Instance()->GetCurrentUser();
    if (TessaroUiApp* app = ProgramApp())
        app->InstallCrashHandler(self ? self->GetUserJid() : wxString());
    Dispatch(UI_LOGIN, UI_CMD_CLOSE);
    Dispatch(UI_MAIN_BAR, UI_CMD_LOGGED_IN);
    // The hidden chat window is built once the main bar has drawn, unless a message needs it
    // sooner: the merchant waits for neither in one block.
    mainUi_->PostWhenIdle({UI_CHAT_WINDOW, UI_CMD_LOGGED_IN});
    // The web engine's own start comes after both, when nothing waits: the first buyer's
    // pages then cost their views alone.
    WebEngineWarmUp::Instance().StartEngineWhenIdle();
    // A presence switched to away before an earlier logout must not come back now.
    ResetAwayState();
    awayCheckTimer_.Start(static_cast<int>(periods_.awayCheck.count()));
    xmpp.SetUserStatus(InitialShow(loginUser_.GetLoginStatus()));
    presenceResendTimer_.StartOnce(static_cast<int>(periods_.presenceResend.count()));
    for (int module : {UI_QUICK_START, UI_MISCELLANEOUS})
    {
        Dispatch(module, UI_CMD_CREATE);
        Dispatch(module, UI_CMD_LOGGED_IN);
    }
    AppDelegateLog().Info("ProcessLoginSuccess On Ui!");
}

void AppDelegate::Logout()
{
    // The engine forgets its login when another device takes the account over, before this
    // report reaches the UI thread; the windows, the lock and the database still need the logout.
    if (!loggedIn_ && !IMClient::Instance()->IsLoginSucceeded())
        return;
    loggedIn_ = false;
    IMClient::Instance()->Stop();
    DatabaseManager::CloseUserDatabase();
    mainUi_->GetXmppDelegate().SetUserStatus(UserStatus::Offline);
    mainUi_->GetShortcutPhraseData().SetHasData(false);
    // The notice kinds and choices are the account's: the next account fetches its own.
    mainUi_->GetMessageNoticeManager().SetNoticeMsg({});
    mainUi_->GetMessageNoticeManager().SetHasData(false);
    // The next account must not answer buyers with this account's keywords.
    IMClient::Instance()->GetKeyWordReplyManager()->Clear();
    if (TessaroUiApp* app = ProgramApp())
    {
        app->GetInstanceManager().Drop();
        app->ReleaseLoginMutex();
    }
    if (reconnectTip_ && reconnectTip_->IsShown())
        reconnectTip_->Hide();
    Dispatch(UI_CHAT_WINDOW, UI_CMD_LOGGED_OUT);
    Dispatch(UI_SETTINGS, UI_CMD_CLOSE);
    Dispatch(UI_MESSAGE_CENTER, UI_CMD_CLOSE);
    Dispatch(UI_MAIN_BAR, UI_CMD_LOGGED_OUT);
    Dispatch(UI_TRAY_ICON, UI_CMD_LOGGED_OUT);
    StopTimers();
    IMClient::Instance()->GetPresenceSendManager()->Stop();
    ResetAwayState();
}

void AppDelegate::StopTimers()
{
    awayCheckTimer_.Stop();
    presenceResendTimer_.Stop();
    mainUi_->GetHttpDelegate().StopKeepAlive();
    mainUi_->GetXmppDelegate().StopKeepAlive();
}

void AppDelegate::OnExit(wxCommandEvent&)
{
    for (int module : {UI_LOGIN, UI_TRAY_ICON, UI_CHAT_WINDOW, UI_SETTINGS, UI_PUSH_NOTICES, UI_MESSAGE_CENTER,
                       UI_MAIN_BAR})
        Dispatch(module, UI_CMD_CLOSE);
    Logout();
    wxExit();
}

void AppDelegate::OnTimer(wxTimerEvent& event)
{
    if (&event.GetTimer() == &awayCheckTimer_)
    {
        CheckAutoBusy();
        return;
    }
    presenceResendTimer_.Stop();
    mainUi_->GetXmppDelegate().SetUserStatus(static_cast<UserStatus::Status>(CurrentShow()));
}

void AppDelegate::CheckAutoBusy()
{
    UserSettings* settings = UserSettings::Instance();
    if (settings->GetSetting("isBusySetting") == "0")
        return;
    long minutes = 0;
    if (!settings->GetSetting("changeBusyMinutes").ToLong(&minutes) || minutes <= 0)
        return;
    const int show = CurrentShow();
    if (!awaySavedShowKnown_)
    {
        awaySavedShowKnown_ = true;
        awaySavedShow_ = show;
    }
    const unsigned long idle = idleTime_->Milliseconds();
    XmppUiDelegate& xmpp = mainUi_->GetXmppDelegate();
    if (idle < static_cast<unsigned long>(minutes) * 60000UL)
    {
        if (awaySetByCheck_)
        {
            awaySetByCheck_ = false;
            xmpp.SetUserStatus(static_cast<UserStatus::Status>(awaySavedShow_));
        }
        return;
    }
    if (!awaySetByCheck_ && show != UserStatus::Away)
    {
        awaySetByCheck_ = true;
        awaySavedShow_ = show;
        xmpp.SetUserStatus(UserStatus::Away);
    }
}

void AppDelegate::ResetAwayState()
{
    awaySavedShowKnown_ = false;
    awaySavedShow_ = 0;
    awaySetByCheck_ = false;
}

int AppDelegate::CurrentShow() const
{
    const std::shared_ptr<UserInfo> self = UserManager::Instance()->GetCurrentUser();
    return self ? self->GetXmppShow() : UserStatus::Offline;
}

bool AppDelegate::Dispatch(int target, UiCommand command)
{
    return mainUi_->Send({target, command});
}
