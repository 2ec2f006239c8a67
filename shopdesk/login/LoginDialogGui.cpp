/*
 * Builds the controls of the login window and routes their events to handlers that LoginDialog
 * overrides. The constructor lays out a banner over a body of stacked rows, then binds the
 * handlers, which needs the controls to exist. The captcha row, the recovery link and the help
 * button start hidden, and the derived class shows them as the login requires. The close button
 * stands outside the sizers: PlaceCaptionClose creates it at its first call and puts it back into
 * the corner after each resize.
 */
#include "login/LoginDialogGui.h"

#include <wx/bmpbuttn.h>

#include "CustomComboBox.h"
#include "RoundedCornerButton.h"
#include "ShapedCheckBox.h"
#include "StaticPanel.h"
#include "ThemeProvider.h"
#include "dialogs/DialogLook.h"
#include "protocol/ShopdeskVersion.h"
#include "widgets/EllipsizedLabel.h"

namespace
{
// With the maximum below this fixes the width at 350 and leaves 60 pixels of extra height, which
// the captcha row can use.
const wxSize LoginMinSize(350, 400);
const wxSize LoginMaxSize(350, 460);
// The side spaces leave the rows 350 - 45 - 47 = 258 pixels of the window's width.
constexpr int LoginLeftSpace = 45;
constexpr int LoginRightSpace = 47;
constexpr int LoginIconGap = 14;
constexpr int LoginFieldHeight = 32;
// An absolute position: the avatar belongs to no sizer and does not move with the layout.
const wxPoint LoginAvatarPosition(166, 100);

wxBitmapBundle LoginThemeBitmap(ThemeBitmap bitmap)
{
    return ThemeProvider::Instance()->GetBitmapBundle(bitmap);
}

}

// BindHandlers must come second, as it uses the controls that BuildLayout creates. Until the
// derived constructor starts, a virtual handler called from here would be this class's own.
LoginDialogGui::LoginDialogGui(wxWindow* parent)
    : BorderlessDialog(parent, wxID_ANY, ShopdeskVersion::DisplayName(), wxDefaultPosition, LoginMinSize)
{
    SetBackgroundColour(*wxWHITE);
    SetMinSize(LoginMinSize);
    SetMaxSize(LoginMaxSize);
    BuildLayout();
    BindHandlers();
}

// The fields outlive this layer (the base window destroys them), and a field that loses the
// focus as it goes must not call into a window that is already half destroyed.
LoginDialogGui::~LoginDialogGui()
{
    // Each Unbind has to name the same event, method and object as its Bind in BindHandlers, or it
    // removes nothing. A focus handler added there needs its line here too.
    m_account->Unbind(wxEVT_SET_FOCUS, &LoginDialogGui::OnAccountFocus, this);
    m_account->Unbind(wxEVT_KILL_FOCUS, &LoginDialogGui::OnAccountKillFocus, this);
    m_password->Unbind(wxEVT_KILL_FOCUS, &LoginDialogGui::OnPasswordKillFocus, this);
    m_captcha->Unbind(wxEVT_KILL_FOCUS, &LoginDialogGui::OnCaptchaKillFocus, this);
    m_autoLogin->Unbind(wxEVT_KILL_FOCUS, &LoginDialogGui::OnAutoLoginKillFocus, this);
}

// The banner keeps its natural height and the body takes the rest. The rows are created from top
// to bottom, which is also the order in which Tab visits them.
void LoginDialogGui::BuildLayout()
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(BuildBanner(), 0, wxEXPAND);
    m_body = new wxPanel(this);
    m_body->SetBackgroundColour(*wxWHITE);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* fields = new wxBoxSizer(wxVERTICAL);
    row->AddSpacer(LoginLeftSpace);
    row->Add(fields, 1, wxEXPAND);
    row->AddSpacer(LoginRightSpace);
    fields->AddSpacer(34);
    BuildAccountRows(fields);
    BuildCaptchaRow(fields);
    BuildMessageRow(fields);
    BuildButtonAndOptions(fields);
    m_body->SetSizer(row);
    column->Add(m_body, 1, wxEXPAND);
    SetSizer(column);
    // Made after the body so that it lies over it: the avatar sits on the banner's lower edge,
    // and the presence button comes over its corner.
    new wxStaticBitmap(this, wxID_ANY, LoginThemeBitmap(ThemeBitmap::AvatarMerchant), LoginAvatarPosition);
}

// Returns the sizer without attaching it; BuildLayout adds it to the column, which then owns it.
wxSizer* LoginDialogGui::BuildBanner()
{
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(new wxStaticBitmap(this, wxID_ANY, LoginThemeBitmap(ThemeBitmap::LoginTitle)), 0);
    auto* switcher = new wxBitmapButton(this, wxID_ANY, LoginThemeBitmap(ThemeBitmap::StatusOnlineLarge), wxPoint(0, 0),
                                        wxDefaultSize, wxBORDER_NONE);
    switcher->SetToolTip(wxString::FromUTF8("切换状态"));
    switcher->Disable();
    switcher->Hide();
    return top;
}

// Both fields are borderless, and the grey line that AddLine puts under each row stands in for the
// border.
void LoginDialogGui::BuildAccountRows(wxBoxSizer* column)
{
    auto* accountRow = new wxBoxSizer(wxHORIZONTAL);
    accountRow->Add(new wxStaticBitmap(m_body, wxID_ANY, LoginThemeBitmap(ThemeBitmap::LoginAccountIcon)), 0,
                    wxALIGN_CENTRE_VERTICAL);
    accountRow->AddSpacer(LoginIconGap);
    m_account = new CustomComboBox(m_body, wxID_ANY, wxString(), wxDefaultPosition, wxSize(-1, LoginFieldHeight),
                                   wxArrayString(), wxBORDER_NONE);
    m_account->SetHint(wxString::FromUTF8("请输入账号/绑定手机号"));
    m_account->SetFont(DialogLook::Font(15, false));
    m_account->SetButtonBitmaps(LoginThemeBitmap(ThemeBitmap::ComboButtonNormal),
                                LoginThemeBitmap(ThemeBitmap::ComboButtonPressed),
                                LoginThemeBitmap(ThemeBitmap::ComboButtonHover), wxNullBitmap);
    m_account->EnableCustomButton(true);
    m_account->SetPopupMargins(2, 2);
    m_account->SetPopupItemMargins(0, 4);
    m_account->SetPopupCtrlBorderSize(1);
    accountRow->Add(m_account, 1, wxALIGN_CENTRE_VERTICAL);
    column->Add(accountRow, 0, wxEXPAND);
    AddLine(m_body, column);
    column->AddSpacer(10);

    auto* passwordRow = new wxBoxSizer(wxHORIZONTAL);
    passwordRow->Add(new wxStaticBitmap(m_body, wxID_ANY, LoginThemeBitmap(ThemeBitmap::LoginPasswordIcon)), 0,
                     wxALIGN_CENTRE_VERTICAL);
    passwordRow->AddSpacer(LoginIconGap);
    // wxTE_PROCESS_ENTER makes the field send wxEVT_TEXT_ENTER, which OnEnterInField turns into a
    // click on the login button.
    m_password = new wxTextCtrl(m_body, wxID_ANY, wxString(), wxDefaultPosition, wxSize(-1, LoginFieldHeight),
                                wxBORDER_NONE | wxTE_PASSWORD | wxTE_PROCESS_ENTER);
    m_password->SetHint(wxString::FromUTF8("请输入密码"));
    m_password->SetFont(DialogLook::Font(15, false));
    passwordRow->Add(m_password, 1, wxALIGN_CENTRE_VERTICAL);
    column->Add(passwordRow, 0, wxEXPAND);
    AddLine(m_body, column);
}

// The field and the picture share one panel, so a single Show or Hide switches the whole row.
// Whether that panel is shown is also how LoginDialog knows that a captcha is needed.
void LoginDialogGui::BuildCaptchaRow(wxBoxSizer* column)
{
    m_captchaRow = new wxPanel(m_body);
    m_captchaRow->SetBackgroundColour(*wxWHITE);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* field = new wxBoxSizer(wxVERTICAL);
    m_captcha = new wxTextCtrl(m_captchaRow, wxID_ANY, wxString(), wxDefaultPosition, wxSize(-1, LoginFieldHeight),
                               wxBORDER_NONE | wxTE_PROCESS_ENTER);
    m_captcha->SetHint(wxString::FromUTF8("请输入验证码"));
    // Longer input is cut off while typing, before any check sees it.
    m_captcha->SetMaxLength(6);
    m_captcha->SetFont(DialogLook::Font(15, false));
    field->Add(m_captcha, 0, wxEXPAND);
    // The line is a child of the row's panel and not of the body, so it disappears together with
    // the row.
    AddLine(m_captchaRow, field);
    row->Add(field, 1, wxALIGN_BOTTOM | wxRIGHT, 10);
    m_captchaPicture = new wxStaticBitmap(m_captchaRow, wxID_ANY, LoginThemeBitmap(ThemeBitmap::CaptchaPlaceholder));
    row->Add(m_captchaPicture, 0, wxALIGN_CENTRE_VERTICAL);
    m_captchaRow->SetSizer(row);
    // A separate item of the column, so this gap stays even while the row is hidden.
    column->AddSpacer(10);
    column->Add(m_captchaRow, 0, wxEXPAND);
    // Hidden from the start; a sizer gives a hidden window no space. ShowCaptchaRow brings it up
    // when a picture is reported.
    m_captchaRow->Hide();
}

// The text takes all the width that the link and the help button leave. Both are hidden here and
// again by each ShowMessage.
void LoginDialogGui::BuildMessageRow(wxBoxSizer* column)
{
    m_messageRow = new StaticPanel(m_body);
    m_messageRow->SetBackgroundColour(*wxWHITE);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // Without wxST_NO_AUTORESIZE the label would resize itself to each new text; this way its
    // width comes from the sizer.
    m_message = new wxStaticText(m_messageRow, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                 wxST_NO_AUTORESIZE);
    m_message->SetForegroundColour(ThemeProvider::Instance()->GetColor(ThemeColour::NoticeRed));
    m_message->SetFont(DialogLook::Font(14, false));
    FitLabelToLineHeight(m_message);
    row->Add(m_message, 1, wxALIGN_CENTRE_VERTICAL);
    // The address is empty here; LoginDialog::InitControls sets it.
    m_recoveryLink = new wxHyperlinkCtrl(m_messageRow, wxID_ANY, wxString::FromUTF8("找回密码>>"), wxString());
    m_recoveryLink->SetFont(DialogLook::Font(14, false));
    row->Add(m_recoveryLink, 0, wxALIGN_CENTRE_VERTICAL);
    m_recoveryLink->Hide();
    m_helpButton = new wxBitmapButton(m_messageRow, wxID_ANY, LoginThemeBitmap(ThemeBitmap::HelpNormal),
                                      wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    m_helpButton->SetBitmapCurrent(LoginThemeBitmap(ThemeBitmap::HelpHover));
    m_helpButton->SetBitmapFocus(LoginThemeBitmap(ThemeBitmap::HelpFocus));
    m_helpButton->SetBitmapPressed(LoginThemeBitmap(ThemeBitmap::HelpPressed));
    m_helpButton->SetBitmapDisabled(LoginThemeBitmap(ThemeBitmap::HelpDisabled));
    m_helpButton->SetBackgroundColour(*wxWHITE);
    m_helpButton->SetToolTip(wxString::FromUTF8("IM登录常见问题"));
    row->Add(m_helpButton, 0, wxALIGN_CENTRE_VERTICAL);
    m_helpButton->Hide();
    m_messageRow->SetSizer(row);
    // Keeps the row 34 pixels high when the message is empty, so the login button does not jump as
    // messages come and go.
    m_messageRow->SetMinSize(wxSize(-1, 34));
    column->Add(m_messageRow, 0, wxEXPAND);
    auto* spare = new wxPanel(m_body, wxID_ANY, wxDefaultPosition, wxSize(-1, 29));
    spare->Disable();
    spare->Hide();
    column->Add(spare, 0, wxEXPAND);
}

void LoginDialogGui::BuildButtonAndOptions(wxBoxSizer* column)
{
    ThemeProvider* theme = ThemeProvider::Instance();
    // The handler of this button must not skip its event: the standard dialog handling of wxID_OK
    // closes the dialog, while here the click only begins a login.
    m_loginButton = new RoundedCornerButton(m_body, wxID_OK, wxString::FromUTF8("登录"));
    m_loginButton->SetMinSize(wxSize(-1, 40));
    m_loginButton->SetFont(DialogLook::Font(16, false));
    m_loginButton->SetFontColors(*wxWHITE, *wxWHITE, *wxWHITE, *wxWHITE, *wxWHITE);
    const wxColour red = theme->GetColor(ThemeColour::RedButton);
    const wxColour redHover = theme->GetColor(ThemeColour::RedButtonHover);
    m_loginButton->SetBackgroundColour(red);
    m_loginButton->SetBackgroundColors(red, redHover, redHover, theme->GetColor(ThemeColour::RedButtonPressed),
                                       red.ChangeLightness(140));
    column->Add(m_loginButton, 0, wxEXPAND);
    // Lets Enter press the button from controls that do not take the key themselves.
    SetDefaultItem(m_loginButton);
    column->AddSpacer(12);

    auto* options = new wxBoxSizer(wxHORIZONTAL);
    m_autoLogin = new ShapedCheckBox(m_body, wxID_ANY, wxString::FromUTF8("30天内自动登录"));
    m_rememberPassword = new ShapedCheckBox(m_body, wxID_ANY, wxString::FromUTF8("记住密码"));
    // Both boxes get the same look here; their bitmaps are set later, in the constructor of
    // LoginDialog.
    for (ShapedCheckBox* box : {m_autoLogin, m_rememberPassword})
    {
        box->SetLabelFont(DialogLook::Font(12, false));
        box->SetForegroundColour(theme->GetColor(ThemeColour::SecondaryText));
        box->SetBackgroundColour(*wxWHITE);
    }
    options->Add(m_autoLogin, 0, wxALIGN_CENTRE_VERTICAL);
    // The stretch pushes the two boxes to opposite ends of the row.
    options->AddStretchSpacer(1);
    options->Add(m_rememberPassword, 0, wxALIGN_CENTRE_VERTICAL);
    column->Add(options, 0, wxEXPAND);
    column->AddSpacer(16);
}

// May be called any number of times: the button is created once, and each further call only puts
// it back in place. The first call comes from LoginDialog::InitControls, after the banner exists.
void LoginDialogGui::PlaceCaptionClose()
{
    if (!m_captionHolder)
    {
        // This sizer is never set on a window, so no window deletes it and the class has to own
        // it.
        m_captionHolder = std::make_unique<wxBoxSizer>(wxHORIZONTAL);
        CreateButtons(m_captionHolder.get(), true, false);
        // Bound inside this block so that the handler is attached only once.
        Bind(wxEVT_SIZE, &LoginDialogGui::OnSizeMoveClose, this);
    }
    if (wxWindow* close = GetCloseButton())
    {
        close->SetBackgroundColour(ThemeProvider::Instance()->GetColor(ThemeColour::AccentBlue));
        close->SetSize(close->GetBestSize());
        // Four pixels from the top and right edges: in a client area 350 wide, a button 20 wide
        // goes to x = 350 - 20 - 4 = 326.
        close->Move(GetClientSize().x - close->GetSize().x - 4, 4);
        // The button overlaps the banner picture, a sibling window, and has to lie above it.
        close->Raise();
    }
}

void LoginDialogGui::OnSizeMoveClose(wxSizeEvent& event)
{
    // Skipped so that the window's own size handling, which lays out the sizers, still runs.
    event.Skip();
    PlaceCaptionClose();
}

// Adds a line one pixel high; wxEXPAND gives it the column's width. It is disabled so that it
// cannot take the focus between two fields. The parent must be the window whose sizer holds the
// column.
wxPanel* LoginDialogGui::AddLine(wxWindow* parent, wxBoxSizer* column)
{
    auto* line = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(-1, 1));
    line->SetBackgroundColour(ThemeProvider::Instance()->GetColor(ThemeColour::LineGrey));
    line->Disable();
    column->Add(line, 0, wxEXPAND);
    return line;
}

// The methods bound here are virtual, so the calls reach LoginDialog's overrides although the
// pointers name this class.
void LoginDialogGui::BindHandlers()
{
    Bind(wxEVT_INIT_DIALOG, &LoginDialogGui::OnInitDialog, this);
    Bind(wxEVT_ACTIVATE, &LoginDialogGui::OnActivate, this);
    m_account->Bind(wxEVT_TEXT, &LoginDialogGui::OnAccountText, this);
    m_account->Bind(wxEVT_COMBOBOX, &LoginDialogGui::OnAccountSelected, this);
    m_account->Bind(wxEVT_SET_FOCUS, &LoginDialogGui::OnAccountFocus, this);
    m_account->Bind(wxEVT_KILL_FOCUS, &LoginDialogGui::OnAccountKillFocus, this);
    m_password->Bind(wxEVT_KILL_FOCUS, &LoginDialogGui::OnPasswordKillFocus, this);
    m_password->Bind(wxEVT_TEXT_ENTER, &LoginDialogGui::OnEnterInField, this);
    m_captcha->Bind(wxEVT_KILL_FOCUS, &LoginDialogGui::OnCaptchaKillFocus, this);
    m_captcha->Bind(wxEVT_TEXT_ENTER, &LoginDialogGui::OnEnterInField, this);
    m_autoLogin->Bind(wxEVT_KILL_FOCUS, &LoginDialogGui::OnAutoLoginKillFocus, this);
    m_autoLogin->Bind(wxEVT_CHECKBOX, &LoginDialogGui::OnAutoLoginChecked, this);
    m_rememberPassword->Bind(wxEVT_CHECKBOX, &LoginDialogGui::OnRememberChecked, this);
    // All four mouse events go to one handler, because the cursor and the request for a new
    // picture both follow from the event's type.
    m_captchaPicture->Bind(wxEVT_ENTER_WINDOW, &LoginDialogGui::OnCaptchaPictureMouse, this);
    m_captchaPicture->Bind(wxEVT_LEAVE_WINDOW, &LoginDialogGui::OnCaptchaPictureMouse, this);
    m_captchaPicture->Bind(wxEVT_LEFT_DOWN, &LoginDialogGui::OnCaptchaPictureMouse, this);
    m_captchaPicture->Bind(wxEVT_LEFT_UP, &LoginDialogGui::OnCaptchaPictureMouse, this);
    m_helpButton->Bind(wxEVT_BUTTON, &LoginDialogGui::OnHelpClicked, this);
    m_recoveryLink->Bind(wxEVT_HYPERLINK, &LoginDialogGui::OnRecoveryClicked, this);
    m_loginButton->Bind(wxEVT_BUTTON, &LoginDialogGui::OnLoginClicked, this);
}
