#pragma once

#include <functional>
#include <memory>

#include <wx/any.h>
#include <wx/event.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include "ErrorStatus.h"
#include "LoginStatus.h"
#include "LoginUserInfo.h"
#include "app/AppDelegatePeriods.h"
#include "bus/UiCommand.h"
#include "delegates/ISession.h"
#include "dialogs/UserTipTitleDialog.h"

class ErrorStatusEvent;
class IdleTime;
class LoginEvent;
class MainUi;

// Runs the logged-in period on the UI thread: turns the engine's connection reports into
// notices and commands, finishes a login, logs out, runs the exit sequence, and switches the
// presence to away while the desktop is idle.
class AppDelegate : public wxEvtHandler, public ISession
{
public:
    explicit AppDelegate(MainUi* mainUi);
    ~AppDelegate() override;

    void Start();
    void ShowLogin() override;
    void Logout() override;
    void PostExit() override;

    std::function<void(LoginStatus)> MakeLoginCallback() override;
    // Also the engine's own reports, from its threads.
    void OnStateError(ErrorStatus status, const wxAny& value) override;
    LoginUserInfo& GetLoginUser() override { return loginUser_; }
    // The program holds the lock in its application object; other hosts (tests, the gallery)
    // in one of their own.
    bool AcquireAccountLock(const wxString& account) override;
    void ReleaseAccountLock() override;

    void SetPeriods(const AppDelegatePeriods& periods) { periods_ = periods; }
    const AppDelegatePeriods& GetPeriods() const { return periods_; }
    void SetIdleTime(std::unique_ptr<IdleTime> idleTime);
    UserTipTitleDialog* GetReconnectTip() const { return reconnectTip_.get(); }
    bool IsAwayCheckRunning() const { return awayCheckTimer_.IsRunning(); }
    bool IsPresenceResendPending() const { return presenceResendTimer_.IsRunning(); }

    void CheckAutoBusy();

private:
    void OnErrorStatus(ErrorStatusEvent& event);
    void OnLoginEvent(LoginEvent& event);
    void OnLoginStatusSuccess();
    void OnLoggedInElsewhere();
    void OnCredentialsExpired();
    void OnHistoryNotKept();
    void OnStoreReplaced(const wxString& keptAs);
    void OnDisConnected();
    void OnReConnected(bool showTip);
    void OnExit(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);
    void EnsureReconnectTip();
    void StopTimers();
    void ResetAwayState();
    bool Dispatch(int target, UiCommand command);
    int CurrentShow() const;

    MainUi* mainUi_;
    AppDelegatePeriods periods_;
    LoginUserInfo loginUser_;
    wxTimer awayCheckTimer_;
    wxTimer presenceResendTimer_;
    // The tip has no parent window: no window the desktop can close takes it away, and the
    // reference notices when the program's end destroyed it.
    wxWeakRef<UserTipTitleDialog> reconnectTip_;
    std::unique_ptr<IdleTime> idleTime_;
    bool loggedIn_ = false;
    bool credentialsNoticeOpen_ = false;
    // The away check's memory: the presence to go back to, and whether the check set away.
    bool awaySavedShowKnown_ = false;
    int awaySavedShow_ = 0;
    bool awaySetByCheck_ = false;
};
