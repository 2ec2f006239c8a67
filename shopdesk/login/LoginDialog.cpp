/*
 * Takes a login from the filled-in fields to a connected session. StartLogin checks the fields and
 * hands over to CheckVersion; DoLogin, the step that contacts the engine, takes the account lock,
 * writes the fields into the session's login record and passes that to IMClient. The engine's
 * reports come back as queued events to OnStatusEvent, which lets the login go on, asks the user
 * or ends the attempt. HTTP answers and downloaded files arrive by another way, through Update.
 * The login record belongs to the session, so what is written there outlasts the method that wrote
 * it.
 */
#include "login/LoginDialog.h"

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/display.h>

#include "BrowserLauncher.h"
#include "CustomComboBox.h"
#include "EncryptedLogger.h"
#include "HistoryLinkAddress.h"
#include "HttpFileDownloadResult.h"
#include "IMClient.h"
#include "RoundedCornerButton.h"
#include "ShapedCheckBox.h"
#include "ThemeProvider.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "bus/LoginCommand.h"
#include "bus/UiCommand.h"
#include "bus/UiModuleId.h"
#include "bus/UiParamHttp.h"
#include "bus/UiParamHttpFile.h"
#include "delegates/HttpUiDelegate.h"
#include "delegates/ISession.h"
#include "delegates/MainUi.h"
#include "dialogs/UserTipDialog.h"
#include "dialogs/WebEngineWarmUp.h"
#include "login/CaptchaCursor.h"
#include "login/LoginFieldChecks.h"
#include "login/LoginStatusEvent.h"
#include "protocol/MerchantSite.h"
#include "login/PhoneVerifyDialog.h"
#include "platform/SkipTaskbar.h"
#include "platform/WindowStacking.h"
#include "widgets/PresenceStatusButton.h"
#include "widgets/PresenceStatusWindow.h"

#include "protocol/GuiMsgTypes.h"
#include "protocol/HttpResultGenerateCaptcha.h"
#include "protocol/ShopdeskVersion.h"
#include "widgets/DisplayPlacement.h"
#include "widgets/EllipsizedLabel.h"

namespace
{
// Also the minimum size. The window grows beyond it when ShowCaptchaRow calls Fit.
const wxSize LoginWindowSize(350, 400);
const wxSize ElsewhereQuestionSize(470, 240);
// Given to the file request in OnGenerateCaptch and compared in Update, which tells a captcha
// picture (38) from an update download (37) by it.
constexpr int CaptchaDownloadKind = 38;
constexpr int UpdateDownloadKind = 37;

// The logger is built at its first use, so it does not depend on the order of static
// initialisation.
const EncryptedLogger& LoginDialogLog()
{
    static const EncryptedLogger logger("LoginDialog");
    return logger;
}

ISession& Session()
{
    return MainUi::Instance()->GetSession();
}

// Returns a reference into the session: assigning to it changes the record that the next login
// sends.
LoginUserInfo& LoginRecord()
{
    return Session().GetLoginUser();
}
}

// The base constructor has already built the controls. The presence button must be made before
// InitControls, which sets its state.
LoginDialog::LoginDialog(wxWindow* parent) : LoginDialogGui(parent), events_(this)
{
    SetModuleId(UI_LOGIN);
    Bind(LOGIN_DIALOG_STATUS_EVENT, &LoginDialog::OnStatusEvent, this);
    Bind(wxEVT_DISPLAY_CHANGED, &LoginDialog::OnDisplayChanged, this);
    Bind(wxEVT_CLOSE_WINDOW, &LoginDialog::OnCloseRequest, this);
    presenceButton_ = new PresenceStatusButton(this);
    presenceButton_->SetFocusAcceptable(false);
    presenceButton_->Enable(true);
    presenceButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OpenPresencePopup(); });
    ThemeProvider* theme = ThemeProvider::Instance();
    for (ShapedCheckBox* box : {m_autoLogin, m_rememberPassword})
        box->SetBitmaps(theme->GetBitmap(ThemeBitmap::RoundChecked), theme->GetBitmap(ThemeBitmap::RoundUnchecked));
    InitControls();
}

// Detaches here as well as in Close, because a window can also be destroyed without Close.
LoginDialog::~LoginDialog()
{
    events_.Detach();
    CloseProgressDialog();
}

// Fills the account list and the fields from the saved accounts and the session's record. A record
// without a name takes over the first saved account; with no saved account either, the fields stay
// empty.
void LoginDialog::InitControls()
{
    SetTitle(ShopdeskVersion::DisplayName());
    m_recoveryLink->SetURL(MerchantSite::PageAddress("/users/retrieve_pw_by_phone_step_1"));
    LoadSavedAccounts();
    LoginUserInfo& record = LoginRecord();
    // With nine saved accounts only the first six are listed and compared with the record; the
    // other three can still be found by FindSavedAccount.
    for (size_t index = 0; index < savedAccounts_.size() && index < ListedAccounts; ++index)
    {
        const LoginUserInfo& account = savedAccounts_[index];
        m_account->Append(account.GetUserNameW());
        // For the account the record already names, the saved status and password replace the
        // record's own.
        if (account.GetUserNameW() == record.GetUserNameW())
        {
            record.SetLoginStatus(account.GetLoginStatus());
            record.SetPassword(account.GetPassword());
        }
    }
    if (record.GetUserNameW().empty() && !savedAccounts_.empty())
    {
        // The record's way of opening the window stays: it was set for this window.
        const LOGIN_OPERATE_TYPE operate = record.GetLoginOperateType();
        record = savedAccounts_.front();
        record.SetLoginOperateType(operate);
    }
    if (record.GetUserNameW().empty())
        presenceButton_->SetPresence(1);
    else
    {
        // ChangeValue sends no text event. SetValue would run OnAccountText, which rewrites the
        // password and the presence.
        m_account->ChangeValue(record.GetUserNameW());
        m_password->ChangeValue(record.GetPassword());
        m_autoLogin->SetValue(record.GetAutoLogin());
        m_rememberPassword->SetValue(!record.GetPassword().empty());
        presenceButton_->SetPresence(record.GetLoginStatus());
    }
    PlaceCaptionClose();
    Layout();
    Fit();
    SetBorderSize(1);
    CentreOnScreen();
}

void LoginDialog::LoadSavedAccounts()
{
    // A damaged global database must not keep the window from opening.
    try
    {
        savedAccounts_ = UserManager::Instance()->GetRecentLoginUser();
    }
    catch (const std::exception&)
    {
        LoginDialogLog().Warn("The saved accounts could not be read.");
        savedAccounts_.clear();
    }
}

// Compares the whole name, case included, and returns null when there is no match. The pointer
// leads into savedAccounts_ and is valid only until that vector changes.
const LoginUserInfo* LoginDialog::FindSavedAccount(const wxString& name) const
{
    for (const LoginUserInfo& account : savedAccounts_)
        if (account.GetUserNameW() == name)
            return &account;
    return nullptr;
}

// Receives the bus commands for this module. Answers are told apart by message type or file kind,
// and one that is null or of another kind is dropped. The result is false for every command.
bool LoginDialog::Update(UiParam* param)
{
    switch (param->GetCommand())
    {
    case UI_CMD_HTTP_ANSWER:
    {
        // The command decides the parameter's real type, so each cast is valid only inside its own
        // case.
        IMsg* answer = static_cast<UiParamHttp*>(param)->GetAnswer();
        if (answer && answer->GetMsgType() == MSG_CHECK_VERSION)
            OnQueryUpdateVerInfo(answer);
        else if (answer && answer->GetMsgType() == MSG_LOGIN_CAPTCHA)
            OnGenerateCaptch(answer);
        break;
    }
    case UI_CMD_FILE_ANSWER:
    {
        IHttpFile* file = static_cast<UiParamHttpFile*>(param)->GetFile();
        if (file && file->GetHttpFileType() == UpdateDownloadKind)
            RunUpdater(file);
        else if (file && file->GetHttpFileType() == CaptchaDownloadKind)
            OnCaptchaImage(file);
        break;
    }
    case UI_CMD_CREATE:
        OnCreate();
        break;
    case UI_CMD_CLOSE:
        Close();
        break;
    case LOGIN_CMD_TO_FRONT:
        Raise();
        WindowStacking::BringToFront(*this);
        break;
    default:
        break;
    }
    return false;
}

// Leaves the bus and detaches the event handle first, so that no command or login report reaches
// the window while it is being taken down. Destroy comes last.
void LoginDialog::Close()
{
    MainUi::Instance()->RemoveModule(this);
    events_.Detach();
    if (presencePopup_)
        presencePopup_->Dismiss();
    Hide();
    Destroy();
}

// Alt+F4 and the desktop's close are the caption's "×": a hidden login window would leave the
// program running with no window at all.
void LoginDialog::OnCloseRequest(wxCloseEvent& event)
{
    // A close that cannot be vetoed goes on to the default handling; vetoing it is not allowed.
    if (!event.CanVeto())
    {
        event.Skip();
        return;
    }
    event.Veto();
    ProcessClose();
}

// Only asks the session to exit. The window itself goes in Close, for instance when UI_CMD_CLOSE
// arrives.
void LoginDialog::ProcessClose()
{
    Session().PostExit();
}

// Runs on UI_CMD_CREATE, after the constructor has filled the fields, because an automatic login
// or a relogin reads its input from them.
void LoginDialog::OnCreate()
{
    SetBackgroundColour(*wxWHITE);
    SetSize(LoginWindowSize);
    SetMinSize(LoginWindowSize);
    Show();
    SkipTaskbar(this);
    // InitControls centred the window at its fitted size; SetSize may have changed that.
    CentreOnScreen();
    LoginUserInfo& record = LoginRecord();
    switch (record.GetLoginOperateType())
    {
    case LOGIN_OPERATE_TRY_AUTO:
        TryAutoLogin();
        record.SetCurLoginIsAuto(record.CanAutoLogin());
        break;
    case LOGIN_OPERATE_RELOGIN:
        StartLogin();
        break;
    default:
        break;
    }
    // The way of opening counts once: after this reset, another UI_CMD_CREATE would not start a
    // login by itself.
    record.SetLoginOperateType(LOGIN_OPERATE_WAIT);
}

void LoginDialog::TryAutoLogin()
{
    if (LoginRecord().CanAutoLogin())
        StartLogin();
}

// Also hides the recovery link and the help button, so a caller that wants one of them visible
// must show it after this call. An empty text clears the row.
void LoginDialog::ShowMessage(const wxString& text)
{
    m_message->SetLabelText(text);
    SetEllipsizedLabel(m_message, m_messageRow->GetClientSize().x, "...");
    m_recoveryLink->Hide();
    m_helpButton->Hide();
    m_messageRow->Layout();
    m_loginButton->Refresh();
}

void LoginDialog::EnableFields(bool enable)
{
    m_loginButton->Enable(enable);
    m_account->Enable(enable);
    m_password->Enable(enable);
    presenceButton_->Enable(enable);
}

// Switches the fields and both check boxes. The captcha field is touched only while its row is
// shown, which is why ShowCaptchaRow enables it itself. Pass clearMessage as false to keep a
// message that was just shown.
void LoginDialog::EnableInput(bool enable, bool clearMessage)
{
    EnableFields(enable);
    m_autoLogin->Enable(enable);
    m_rememberPassword->Enable(enable);
    if (m_captchaRow->IsShown())
        m_captcha->Enable(enable);
    if (clearMessage)
        ShowMessage(wxString());
    // Enabled even when the input is switched off, so that the user can leave during a login.
    if (GetCloseButton())
        GetCloseButton()->Enable();
    Refresh();
}

// Changes the login button only; the other controls are left to EnableInput.
void LoginDialog::SetLoggingIn(bool busy)
{
    m_loginButton->SetLabel(busy ? wxString::FromUTF8("正在登录…") : wxString::FromUTF8("登录"));
    m_loginButton->Enable(!busy);
    m_loginButton->Refresh();
}

// Shows the verdict's message whether or not it is valid, so a passed check replaces an earlier
// complaint with its own text.
bool LoginDialog::ShowVerdict(const LoginFieldChecks::Verdict& verdict, bool show)
{
    if (show)
        ShowMessage(verdict.message);
    return verdict.valid;
}

bool LoginDialog::CheckAccount(bool show)
{
    return ShowVerdict(LoginFieldChecks::Account(m_account->GetValue()), show);
}

bool LoginDialog::CheckPassword(bool show)
{
    return ShowVerdict(LoginFieldChecks::Password(m_password->GetValue()), show);
}

bool LoginDialog::CheckCaptcha(bool show)
{
    return ShowVerdict(LoginFieldChecks::Captcha(m_captcha->GetValue()), show);
}

// An empty message means that all checks passed. It is shown too, which clears the complaint of
// the previous attempt.
void LoginDialog::StartLogin()
{
    const wxString message = LoginFieldChecks::BeforeLogin(
        {m_account->GetValue(), m_password->GetValue(), m_captchaRow->IsShown(), m_captcha->GetValue()});
    ShowMessage(message);
    if (message.empty())
        CheckVersion();
}

void LoginDialog::DoLogin()
{
    const bool captchaShown = m_captchaRow->IsShown();
    const wxString account = m_account->GetValue();
    // The lock comes before any change to the record, so a refused account leaves the session's
    // record as it was.
    if (!Session().AcquireAccountLock(account))
    {
        ShowMessage(wxString::FromUTF8("该账号已在本机登录，请勿重复登录！"));
        // The message is kept (false); clearing it here would wipe the line above at once.
        EnableInput(true, false);
        return;
    }
    // From here on the account lock is held, and an outcome that ends the attempt has to release
    // it, as BackToIdle does.
    SetLoggingIn(true);
    LoginUserInfo& record = LoginRecord();
    record.SetType(IM_TYPE_SELLER);
    const LoginUserInfo* saved = FindSavedAccount(account);
    // An account that was not saved before starts with id 0, which also removes the id left by
    // another account.
    record.SetUserId(saved ? saved->GetUserId() : 0);
    record.SetUserName(account);
    record.SetPassword(LoginFieldChecks::PasswordToSend(m_password->GetValue()));
    record.SetRememberMe(m_rememberPassword->IsChecked());
    record.SetAutoLogin(m_autoLogin->IsChecked());
    record.SetLastLoginTime(wxDateTime::Now());
    record.SetRequiresCaptcha(captchaShown);
    record.SetCaptcha(m_captcha->GetValue());
    // The keywords belong to the picture now shown: OnGenerateCaptch or a LOGIN_NEED_CAPTCHA
    // report stored them.
    record.SetCaptcha_keywords(captchaKeywords_);
    record.SetLoginStatus(presenceButton_->GetPresence());
    IMClient::Instance()->Login(record, StatusCallback());
    // The server's answer is a wait the merchant expects: the web engine's libraries load
    // meanwhile, off the UI thread, rather than in the first minutes of serving.
    WebEngineWarmUp::Instance().StartLoading();
}

// Captures a copy of the handle and not this, since a report may come after the window is gone.
IMClient::LoginCallback LoginDialog::StatusCallback() const
{
    const EventTargetHandle events = events_;
    return [events](LoginStatus status, wxAny value) { events.Queue(new LoginStatusEvent(status, value)); };
}

// Ends an attempt: the button can be pressed again and the account lock is free for the next one.
void LoginDialog::BackToIdle()
{
    SetLoggingIn(false);
    Session().ReleaseAccountLock();
}

// Each check overwrites the message of the one before, so the last one shown would win;
// OnStatusEvent puts the server's text over it afterwards.
void LoginDialog::RecheckFields()
{
    EnableFields(true);
    CheckAccount(true);
    CheckPassword(true);
    if (m_captchaRow->IsShown())
        CheckCaptcha(true);
}

void LoginDialog::OnStatusEvent(LoginStatusEvent& event)
{
    const LoginStatus status = event.GetStatus();
    // These two reports mean that the login is going on, so the input stays as it is. Any other
    // report gives it back first, with the old message kept until a case replaces it.
    if (status != LOGIN_PHONE_PASSED && status != LOGIN_CONNECTED)
        EnableInput(true, false);
    switch (status)
    {
    case LOGIN_FAILED:
    case LOGIN_FAILED_CLOSE:
        ShowMessage(event.GetText());
        BackToIdle();
        break;
    case LOGIN_CAPTCHA_IMAGE:
    {
        wxImage picture;
        // A value of another type leaves the picture invalid, and SetCaptchaPicture then shows the
        // placeholder.
        if (event.GetValue().CheckType<wxImage>())
            event.GetValue().GetAs(&picture);
        ShowCaptchaRow(picture);
        BackToIdle();
        break;
    }
    case LOGIN_ELSEWHERE:
        ConfirmLoginElsewhere();
        break;
    case LOGIN_CONNECTED:
        if (const std::shared_ptr<UserInfo> self = UserManager::Instance()->GetCurrentUser())
            self->SetLoginName(LoginRecord().GetUserNameW());
        Session().MakeLoginCallback()(LOGIN_CONNECTED);
        break;
    case LOGIN_PHONE_DONE:
        VerifyPhone(event.GetText());
        break;
    case LOGIN_LOCKED:
        ShowMessage(event.GetText());
        // Must follow ShowMessage, which hides the link. The row is laid out again to make room
        // for it.
        m_recoveryLink->Show();
        m_recoveryLink->SetFocus();
        m_messageRow->Layout();
        BackToIdle();
        break;
    case LOGIN_FAILED_RETRY:
        RecheckFields();
        ShowMessage(event.GetText());
        break;
    case LOGIN_NEED_CAPTCHA:
        // Kept in both places: DoLogin copies the member into the record, while RequestCaptcha
        // reads the record.
        captchaKeywords_ = event.GetText();
        LoginRecord().SetCaptcha_keywords(captchaKeywords_);
        break;
    default:
        break;
    }
}

void LoginDialog::ShowCaptchaRow(const wxImage& picture)
{
    // The row was still hidden when OnStatusEvent called EnableInput, so the field was passed over
    // there.
    m_captcha->Enable();
    SetCaptchaPicture(picture);
    m_captchaRow->Show();
    m_body->Layout();
    Layout();
    Fit();
    presenceButton_->Refresh();
}

// An invalid image stands for a failed fetch and gives the placeholder. The row is laid out again
// because the new picture may differ in size.
void LoginDialog::SetCaptchaPicture(const wxImage& picture)
{
    m_captchaPicture->SetBitmap(picture.IsOk() ? wxBitmap(picture)
                                               : ThemeProvider::Instance()->GetBitmap(ThemeBitmap::CaptchaPlaceholder));
    m_captchaRow->Layout();
}

// Confirming continues the login already begun, with the lock still held. Refusing resets the
// button and releases the lock, as BackToIdle does.
void LoginDialog::ConfirmLoginElsewhere()
{
    UserTipDialog question(this);
    question.SetSize(ElsewhereQuestionSize);
    question.SetPlainMessage(wxString::FromUTF8("该账号已在其它设备登录，坚持登录将导致对方下线\n") +
                             wxString(' ', 27) + wxString::FromUTF8("确认登录吗？"));
    question.SetFirstButtonLabel(wxString::FromUTF8("登陆"));
    question.SetSecondButtonLabel(wxString::FromUTF8("取消"));
    if (question.ShowModal() == wxID_OK)
    {
        IMClient::Instance()->LoginHttpSuccess();
        return;
    }
    m_loginButton->SetLabel(wxString::FromUTF8("登录"));
    m_loginButton->Enable();
    m_loginButton->Refresh();
    Session().ReleaseAccountLock();
}

// Runs the phone check as a modal step of the same login, with the cookie taken from the report's
// text. Only wxID_OK goes on to LoginHttp; anything else frees the account lock and gives the
// input back.
void LoginDialog::VerifyPhone(const wxString& cookie)
{
    IMClient* client = IMClient::Instance();
    PhoneVerifyDialog verify(this, client->UseProxyForHttps());
    verify.SetPhoneNumber(client->GetLoginUser().GetBindPhoneNum());
    verify.SetCookie(cookie);
    verify.SetUseProxy(client->UseProxyForHttps());
    verify.SetLoginUser(LoginRecord());
    if (verify.ShowModal() == wxID_OK)
    {
        // The message is cleared and the input locked before the login resumes, so the fields
        // cannot change under it.
        EnableInput(false, true);
        client->LoginHttp();
        return;
    }
    m_loginButton->SetLabel(wxString::FromUTF8("登录"));
    m_loginButton->Enable();
    m_loginButton->Refresh();
    Session().ReleaseAccountLock();
    EnableInput(true, true);
}

// Asks for a new picture. The answer comes to Update as MSG_LOGIN_CAPTCHA, OnGenerateCaptch
// downloads the image it names, and OnCaptchaImage shows it.
void LoginDialog::RequestCaptcha()
{
    HttpUiDelegate& http = MainUi::Instance()->GetHttpDelegate();
    HttpMessage* request = http.CreateHttpMessage(this, MSG_LOGIN_CAPTCHA);
    request->SetServerType(SERVER_KORVEX);
    request->SetAddress("image_captcha/generate");
    const LoginUserInfo& record = LoginRecord();
    // Taken from the record, so this is the text of the last attempt and not what the field holds
    // now.
    request->AddParam("captcha", record.GetCaptcha(), true);
    request->AddParam("captcha_keywords", record.GetCaptcha_keywords(), true);
    request->AddParam("for_type", "im", true);
    request->AddParam("device", "win", true);
    request->AddParam("v", "1", true);
    request->UseProxy(IMClient::Instance()->UseProxyForHttps());
    request->SetMsgResult(new HttpResultGenerateCaptcha);
    http.PostHttpMessage(request);
}

// An answer must bring both the keywords and the image address. Otherwise the placeholder is shown
// and the stored keywords stay unchanged.
void LoginDialog::OnGenerateCaptch(IMsg* answer)
{
    auto* reply = dynamic_cast<HttpResultGenerateCaptcha*>(answer->GetMsgResult());
    if (!reply || !reply->IsHttpOk() || reply->GetCaptchaKeywords().empty() || reply->GetCaptchaImageUrl().empty())
    {
        SetCaptchaPicture(wxImage());
        LoginDialogLog().Info(wxString::FromUTF8("生成验证码失败：") + (reply ? reply->GetErrorInfo() : wxString()));
        return;
    }
    captchaKeywords_ = reply->GetCaptchaKeywords();
    HttpUiDelegate& http = MainUi::Instance()->GetHttpDelegate();
    HttpFile* file = http.CreateHttpFile(this, CaptchaDownloadKind);
    file->SetFileUrl(reply->GetCaptchaImageUrl());
    file->SetResult(std::make_shared<HttpFileDownloadResult>());
    // Only a download that was refused is deleted here; once accepted, the file must be left
    // alone, as its answer comes later.
    if (!IMClient::Instance()->GetHttpFileManager()->DownloadHttpFile(file, http.BoundFileCallback()))
        delete file;
}

void LoginDialog::OnCaptchaImage(IHttpFile* file)
{
    wxImage picture;
    const wxString path = file->GetFilePath();
    if (!path.empty() && wxFileExists(path))
    {
        // Silences wxWidgets' own error message for an unreadable image while this block runs; the
        // placeholder is answer enough.
        wxLogNull quiet;
        picture.LoadFile(path, wxBITMAP_TYPE_ANY);
    }
    SetCaptchaPicture(picture);
}

void LoginDialog::OnPresenceChosen(int presence)
{
    presenceButton_->SetPresence(presence);
}

// The popup is made at the first opening and reused after that.
void LoginDialog::OpenPresencePopup()
{
    if (!presencePopup_)
        presencePopup_ = PresenceStatusWindow::CreateFor(this, presenceButton_,
                                                         [this](int presence) { OnPresenceChosen(presence); });
    presencePopup_->PopupUnderAnchor();
}

// Moves the window only when the check says that its position no longer suits the displays.
void LoginDialog::OnDisplayChanged(wxDisplayChangedEvent& event)
{
    event.Skip();
    wxPoint position = GetPosition();
    if (!EnsurePointOnDisplay(position, GetSize()))
        Move(position);
}

void LoginDialog::OnInitDialog(wxInitDialogEvent& event)
{
    initialised_ = true;
    event.Skip();
}

// Puts the focus back where it was when the window was left, or into the account field if that
// control is gone or disabled.
void LoginDialog::OnActivate(wxActivateEvent& event)
{
    event.Skip();
    if (!event.GetActive())
    {
        wxWindow* focus = wxWindow::FindFocus();
        // A focus in another top-level window is not remembered, so returning here does not send
        // it there.
        rememberedFocus_ = focus && wxGetTopLevelParent(focus) == this ? focus : nullptr;
    }
    else if (rememberedFocus_ && rememberedFocus_->IsEnabled())
        rememberedFocus_->SetFocus();
    else if (m_account->IsEnabled())
        m_account->SetFocus();
    m_loginButton->Refresh();
}

// Runs on each change of the name: a listed account brings its password and presence, any other
// name clears the password so that one account's password is not sent with another name.
void LoginDialog::OnAccountText(wxCommandEvent& event)
{
    event.Skip();
    const wxString text = m_account->GetValue();
    if (const LoginUserInfo* saved = FindSavedAccount(text))
    {
        m_password->ChangeValue(saved->GetPassword());
        presenceButton_->SetPresence(saved->GetLoginStatus());
        // A saved name that is not in the list goes on to the clearing below, like an unknown one.
        if (m_account->FindString(text, true) != wxNOT_FOUND)
            return;
    }
    m_password->ChangeValue(wxString());
    presenceButton_->SetPresence(1);
}

void LoginDialog::FillFrom(const LoginUserInfo& account)
{
    m_password->ChangeValue(account.GetPassword());
    m_autoLogin->SetValue(account.GetAutoLogin());
    presenceButton_->SetPresence(account.GetLoginStatus());
    m_rememberPassword->SetValue(account.GetRememberMe());
}

// The saved account is applied first and the session's record second, so the record wins when both
// carry the chosen name.
void LoginDialog::OnAccountSelected(wxCommandEvent& event)
{
    event.Skip();
    const wxString chosen = event.GetString().empty() ? m_account->GetValue() : event.GetString();
    if (const LoginUserInfo* saved = FindSavedAccount(chosen))
        FillFrom(*saved);
    const LoginUserInfo& record = LoginRecord();
    if (record.GetUserNameW() == chosen)
        FillFrom(record);
    CheckAccount(true);
    CheckPassword(true);
}

void LoginDialog::OnAccountFocus(wxFocusEvent& event)
{
    event.Skip();
    accountHadFocus_ = true;
}

// Shared by the account field and the auto-login box. The account is checked once for each visit
// to its field, and not at all before the first one.
void LoginDialog::OnAccountFocusLoss()
{
    if (!initialised_ || !accountHadFocus_)
        return;
    // The focus moved because of the login click, whose message must stay. accountHadFocus_ is
    // kept, so the next loss of focus still checks.
    if (loginClicked_)
    {
        loginClicked_ = false;
        return;
    }
    accountHadFocus_ = false;
    CheckAccount(true);
}

void LoginDialog::OnAccountKillFocus(wxFocusEvent& event)
{
    event.Skip();
    OnAccountFocusLoss();
}

void LoginDialog::OnAutoLoginKillFocus(wxFocusEvent& event)
{
    event.Skip();
    OnAccountFocusLoss();
}

// The password and captcha fields share this. One login click excuses one loss of focus, then the
// flag is used up.
void LoginDialog::RunFocusLossCheck(bool (LoginDialog::*check)(bool))
{
    if (loginClicked_)
    {
        loginClicked_ = false;
        return;
    }
    (this->*check)(true);
}

void LoginDialog::OnPasswordKillFocus(wxFocusEvent& event)
{
    event.Skip();
    RunFocusLossCheck(&LoginDialog::CheckPassword);
}

void LoginDialog::OnCaptchaKillFocus(wxFocusEvent& event)
{
    event.Skip();
    RunFocusLossCheck(&LoginDialog::CheckCaptcha);
}

// Together with OnRememberChecked this keeps a user's choice consistent: automatic login needs a
// remembered password, so ticking the first ticks the second and clearing the second clears the
// first.
void LoginDialog::OnAutoLoginChecked(wxCommandEvent& event)
{
    event.Skip();
    if (m_autoLogin->IsChecked())
        m_rememberPassword->SetValue(true);
}

void LoginDialog::OnRememberChecked(wxCommandEvent& event)
{
    event.Skip();
    if (!m_rememberPassword->IsChecked())
        m_autoLogin->SetValue(false);
}

void LoginDialog::OnCaptchaPictureMouse(wxMouseEvent& event)
{
    event.Skip();
    // True only on the button's release, so one click asks for one picture.
    if (CaptchaCursor::Follow(*m_captchaPicture, event))
        RequestCaptcha();
}

void LoginDialog::OnHelpClicked(wxCommandEvent&)
{
    LaunchBrowser(HistoryLinkAddress(MerchantSite::PageAddress("/help_center/detail/1339")));
}

// The event is not skipped: wxHyperlinkCtrl would then open the address itself as well.
void LoginDialog::OnRecoveryClicked(wxHyperlinkEvent& event)
{
    LaunchBrowser(HistoryLinkAddress(event.GetURL()));
}

void LoginDialog::OnLoginClicked(wxCommandEvent&)
{
    // Set before the focus moves to the button: the field's focus-loss handler sees it and does
    // not overwrite StartLogin's message.
    loginClicked_ = true;
    StartLogin();
    m_loginButton->SetFocus();
}

// Sends the button a click of its own, so Enter takes the same path as the mouse. A disabled
// button means that a login is running, and Enter does nothing.
void LoginDialog::OnEnterInField(wxCommandEvent&)
{
    if (m_loginButton->IsEnabled())
    {
        wxCommandEvent click(wxEVT_BUTTON, m_loginButton->GetId());
        click.SetEventObject(m_loginButton);
        m_loginButton->ProcessWindowEvent(click);
    }
}
