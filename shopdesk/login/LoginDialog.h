/*
 * Joins the controls laid out by LoginDialogGui to the UI bus and the login engine. User actions
 * enter through the overridden handlers, bus commands through Update and login reports through
 * OnStatusEvent. The private flags and the captcha keywords connect these paths: one handler sets
 * them and a later one reads them.
 */
#pragma once

#include <vector>

#include <wx/any.h>
#include <wx/weakref.h>

#include "IMClient.h"
#include "LoginStatus.h"
#include "LoginUserInfo.h"
#include "bus/UiUpdateBase.h"
#include "delegates/EventTargetHandle.h"
#include "login/LoginDialogGui.h"
#include "login/LoginFieldChecks.h"

class IHttpFile;
class IMsg;
class LoginStatusEvent;
class PresenceStatusButton;
class PresenceStatusWindow;
class UserProgressDialog;

// The login window (module 4): saved accounts, the field checks, the version check before
// each login, the login itself and its progress reports (captcha, confirmation when the
// account is used elsewhere, phone verification), and the update download.
class LoginDialog : public LoginDialogGui, public UiUpdateBase
{
public:
    // Limits the dropdown only; savedAccounts_ may hold more.
    static constexpr int ListedAccounts = 6;

    explicit LoginDialog(wxWindow* parent);
    ~LoginDialog() override;

    bool Update(UiParam* param) override;
    void Close() override;

    void ShowMessage(const wxString& text);
    void EnableInput(bool enable, bool clearMessage);
    void SetLoggingIn(bool busy);
    // Returns whether the field is valid. With show false the message row is left untouched.
    bool CheckAccount(bool show);
    bool CheckPassword(bool show);
    bool CheckCaptcha(bool show);

    void OnCreate();
    void TryAutoLogin();
    void StartLogin();
    void DoLogin();

    // The function the engine's login reports through, from any thread: it queues each report
    // for this window and holds the window only weakly, so a report after it closed is dropped.
    IMClient::LoginCallback StatusCallback() const;
    void RequestCaptcha();

    PresenceStatusButton* GetPresenceButton() const { return presenceButton_; }
    // Null until OpenPresencePopup has run for the first time.
    PresenceStatusWindow* GetPresencePopup() const { return presencePopup_; }
    UserProgressDialog* GetProgressDialog() const { return progressDialog_; }
    const std::vector<LoginUserInfo>& GetSavedAccounts() const { return savedAccounts_; }
    wxString GetCaptchaKeywords() const { return captchaKeywords_; }
    void OpenPresencePopup();

protected:
    void ProcessClose() override;
    void OnCloseRequest(wxCloseEvent& event);
    void OnInitDialog(wxInitDialogEvent& event) override;
    void OnActivate(wxActivateEvent& event) override;
    void OnAccountText(wxCommandEvent& event) override;
    void OnAccountSelected(wxCommandEvent& event) override;
    void OnAccountFocus(wxFocusEvent& event) override;
    void OnAccountKillFocus(wxFocusEvent& event) override;
    void OnPasswordKillFocus(wxFocusEvent& event) override;
    void OnCaptchaKillFocus(wxFocusEvent& event) override;
    void OnAutoLoginKillFocus(wxFocusEvent& event) override;
    void OnAutoLoginChecked(wxCommandEvent& event) override;
    void OnRememberChecked(wxCommandEvent& event) override;
    void OnCaptchaPictureMouse(wxMouseEvent& event) override;
    void OnHelpClicked(wxCommandEvent& event) override;
    void OnRecoveryClicked(wxHyperlinkEvent& event) override;
    void OnLoginClicked(wxCommandEvent& event) override;
    void OnEnterInField(wxCommandEvent& event) override;

private:
    void InitControls();
    void LoadSavedAccounts();
    // The result points into savedAccounts_; do not keep it.
    const LoginUserInfo* FindSavedAccount(const wxString& name) const;
    void FillFrom(const LoginUserInfo& account);
    bool ShowVerdict(const LoginFieldChecks::Verdict& verdict, bool show);
    // Takes the check as a member pointer, so that fields with the same focus rule share one body.
    void RunFocusLossCheck(bool (LoginDialog::*check)(bool));
    void OnAccountFocusLoss();
    void EnableFields(bool enable);
    void RecheckFields();
    void BackToIdle();
    void OnPresenceChosen(int presence);
    void OnDisplayChanged(wxDisplayChangedEvent& event);

    void OnStatusEvent(LoginStatusEvent& event);
    void ShowCaptchaRow(const wxImage& picture);
    void ConfirmLoginElsewhere();
    void VerifyPhone(const wxString& cookie);
    void OnGenerateCaptch(IMsg* answer);
    void OnCaptchaImage(IHttpFile* file);
    void SetCaptchaPicture(const wxImage& picture);

    void CheckVersion();
    void OnQueryUpdateVerInfo(IMsg* answer);
    void AskUpdate(bool forced, const wxString& description, const wxString& url, const wxString& hash);
    void DownloadUpdate(const wxString& url, const wxString& hash, int attempt);
    void RunUpdater(IHttpFile* file);
    void ShowDownloadFailure(const wxString& lead, const wxString& url, const wxSize& size);
    void CloseProgressDialog();

    std::vector<LoginUserInfo> savedAccounts_;
    // Set when the account field gets the focus and cleared once its content has been checked.
    bool accountHadFocus_ = false;
    // Set by a login click and cleared by the next focus-loss handler that sees it, which then
    // skips its check.
    bool loginClicked_ = false;
    // Until OnInitDialog sets this, losing the focus checks no account, so opening the window
    // brings no complaint.
    bool initialised_ = false;
    // Weak, so it turns null if the remembered control is destroyed while the window is inactive.
    wxWeakRef<wxWindow> rememberedFocus_;
    // Identifies the captcha picture on show; it has to travel with the text the user types for
    // it.
    wxString captchaKeywords_;
    PresenceStatusButton* presenceButton_ = nullptr;
    // Created on demand, so test it before use, as Close does.
    PresenceStatusWindow* presencePopup_ = nullptr;
    UserProgressDialog* progressDialog_ = nullptr;
    // Copied into each status callback. Detaching it cuts off the reports still to come.
    EventTargetHandle events_;
};
