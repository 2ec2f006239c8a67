/*
 * Builds all controls of the phone verification window once, in the constructor, and leaves them
 * in members through which the derived dialog reads input, swaps buttons and shows results.
 * BuildLayout stacks a full-width banner over an indented body, and each Build step appends its
 * rows to the body in the order they appear on screen. PhoneLabel, StyleGreyButton and
 * FieldWithLine give the rows a common look. Nothing here reacts to a click or a tick: the timer
 * is only given its owner and stopped at the end.
 */
#include "login/PhoneVerifyDialogGui.h"

#include <wx/hyperlink.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "RoundedCornerButton.h"
#include "StaticPanel.h"
#include "ThemeProvider.h"
#include "dialogs/DialogLook.h"
#include "protocol/MerchantSite.h"
#include "widgets/EllipsizedLabel.h"

namespace
{
// Serves as both the initial and the minimum size, so the window can grow but not shrink below its
// layout.
const wxSize PhoneWindowSize(470, 360);
// Taken off on the left and the right of the body, which leaves about 470 - 2 * 30 = 410 pixels
// for a row.
constexpr int PhoneSide = 30;

// The text must be UTF-8, since it is converted explicitly and not through the locale. An empty
// text makes a label that is filled later.
wxStaticText* PhoneLabel(wxWindow* parent, const char* text, int pixels, bool bold, const wxColour& colour)
{
    auto* label = new wxStaticText(parent, wxID_ANY, wxString::FromUTF8(text));
    label->SetFont(DialogLook::Font(pixels, bold));
    label->SetForegroundColour(colour);
    return label;
}

// With `countdown` set, all five backgrounds are the same grey, so the button shows no reaction to
// the pointer and reads as a plain counter. Otherwise hovering and pressing change the shade.
void StyleGreyButton(RoundedCornerButton* button, bool countdown)
{
    ThemeProvider* theme = ThemeProvider::Instance();
    button->SetFont(DialogLook::Font(16, false));
    const wxColour grey = theme->GetColor(ThemeColour::GreyButton);
    const wxColour hover = theme->GetColor(ThemeColour::GreyButtonHover);
    if (countdown)
        button->SetBackgroundColors(grey, grey, grey, grey, grey);
    else
        button->SetBackgroundColors(grey, hover, hover, theme->GetColor(ThemeColour::GreyButtonPressed), grey);
    const wxColour text = theme->GetColor(ThemeColour::PrimaryText);
    button->SetFontColors(text, text, text, text, text);
}
}

PhoneVerifyDialogGui::PhoneVerifyDialogGui(wxWindow* parent)
    : BorderlessDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, PhoneWindowSize)
{
    // The banner shows the name; the window system gets it too, so the window can be found.
    wxTopLevelWindow::SetTitle(wxString::FromUTF8("短信验证"));
    // Must be set before BuildLayout, because BuildStepOne copies this window's background into
    // the message row.
    SetBackgroundColour(ThemeProvider::Instance()->GetColor(ThemeColour::PaleBackground));
    SetMinSize(PhoneWindowSize);
    // Ticks are delivered to this window as timer events, so the derived dialog can handle them
    // with an ordinary event handler.
    m_countdownTimer.SetOwner(this);
    // The focus, default and escape calls below use controls that are null until this has run.
    BuildLayout();
    SetSize(PhoneWindowSize);
    SetBorderSize(1);
    CentreOnParent();
    SetInitialFocus(m_captcha);
    SetDefaultItem(m_submitButton);
    SetEscapeButton(m_cancelButton);
}

PhoneVerifyDialogGui::~PhoneVerifyDialogGui()
{
    // The timer's owner is this window, so it has to be silent before the window goes.
    m_countdownTimer.Stop();
}

void PhoneVerifyDialogGui::BuildLayout()
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(BuildBanner(), 0, wxEXPAND);
    auto* body = new wxBoxSizer(wxVERTICAL);
    BuildNotice(body);
    BuildStepOne(body);
    BuildStepTwo(body);
    BuildButtons(body);
    // Proportion 1 hands the body all the height the banner leaves; the stretch spacer in
    // BuildButtons depends on that.
    column->Add(body, 1, wxEXPAND | wxLEFT | wxRIGHT, PhoneSide);
    SetSizer(column);
}

wxPanel* PhoneVerifyDialogGui::BuildBanner()
{
    ThemeProvider* theme = ThemeProvider::Instance();
    auto* banner = new StaticPanel(this);
    banner->SetBackgroundColour(theme->GetColor(ThemeColour::PaleBackground));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* shield = new wxStaticBitmap(banner, wxID_ANY, theme->GetBitmapBundle(ThemeBitmap::SecurityBanner));
    // The banner itself has no side margin, so the shield brings its own to line up with the body
    // below.
    row->Add(shield, 0, wxALIGN_CENTRE_VERTICAL | wxLEFT, PhoneSide);
    auto* title = PhoneLabel(banner, "短信验证", 16, true, theme->GetColor(ThemeColour::PrimaryText));
    row->Add(title, 0, wxALIGN_CENTRE_VERTICAL | wxLEFT, 8);
    banner->SetSizer(row);
    banner->SetMinSize(wxSize(-1, 44));
    return banner;
}

void PhoneVerifyDialogGui::BuildNotice(wxBoxSizer* column)
{
    ThemeProvider* theme = ThemeProvider::Instance();
    column->AddSpacer(10);
    column->Add(PhoneLabel(this, "• 为了保障合作商户的信息安全，KorvexIM登陆增加", 14, false, theme->GetColor(ThemeColour::SecondaryText)));
    // Second half of the sentence above, broken by hand. The indent of 10 puts it under the text
    // instead of under the bullet.
    column->Add(PhoneLabel(this, "短信验证流程。验证成功后将自动完成登陆", 14, false, theme->GetColor(ThemeColour::SecondaryText)), 0,
                wxLEFT, 10);
    auto* linkRow = new wxBoxSizer(wxHORIZONTAL);
    linkRow->Add(PhoneLabel(this, "• 如有疑问，请查看", 14, false, theme->GetColor(ThemeColour::SecondaryText)), 0, wxALIGN_CENTRE_VERTICAL);
    auto* link = new wxHyperlinkCtrl(this, wxID_ANY, wxString::FromUTF8("《商家防诈骗公告》"),
                                     MerchantSite::PageAddress("/help_center/detail/296"));
    link->SetFont(DialogLook::Font(16, true));
    // Normal, hover and visited share one red, so the link looks the same after it has been
    // opened.
    for (const wxColour& colour : {theme->GetColor(ThemeColour::NoticeRed)})
    {
        link->SetNormalColour(colour);
        link->SetHoverColour(colour);
        link->SetVisitedColour(colour);
    }
    linkRow->Add(link, 0, wxALIGN_CENTRE_VERTICAL);
    column->Add(linkRow);
    column->AddSpacer(10);
}

// Expects a field made without a border and draws a one pixel line under it instead, 32 + 1 = 33
// pixels in all. The returned sizer belongs to nobody until the caller adds it to another sizer.
wxBoxSizer* PhoneVerifyDialogGui::FieldWithLine(wxTextCtrl* field)
{
    ThemeProvider* theme = ThemeProvider::Instance();
    auto* stack = new wxBoxSizer(wxVERTICAL);
    field->SetFont(DialogLook::Font(14, false));
    field->SetForegroundColour(theme->GetColor(ThemeColour::PrimaryText));
    field->SetMinSize(wxSize(150, 32));
    stack->Add(field, 0, wxEXPAND);
    auto* line = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 1));
    line->SetBackgroundColour(theme->GetColor(ThemeColour::LineGrey));
    // A disabled panel takes no keyboard focus, so Tab does not stop on the line.
    line->Disable();
    stack->Add(line, 0, wxEXPAND);
    return stack;
}

void PhoneVerifyDialogGui::BuildStepOne(wxBoxSizer* column)
{
    ThemeProvider* theme = ThemeProvider::Instance();
    auto* step = new wxBoxSizer(wxHORIZONTAL);
    step->Add(PhoneLabel(this, "第一步：", 16, true, theme->GetColor(ThemeColour::NoticeRed)), 0, wxALIGN_CENTRE_VERTICAL);
    step->Add(PhoneLabel(this, "完成图形验证，获取六位数字验证码到", 14, false, theme->GetColor(ThemeColour::PrimaryText)), 0,
              wxALIGN_CENTRE_VERTICAL);
    // Empty at first: the constructor is not given the number.
    m_phoneNumber = PhoneLabel(this, "", 14, true, theme->GetColor(ThemeColour::PrimaryText));
    step->Add(m_phoneNumber, 0, wxALIGN_CENTRE_VERTICAL);
    column->Add(step);

    // Kept as a member so that the derived dialog can lay the row out again after swapping the two
    // buttons at its end.
    m_captchaRowSizer = new wxBoxSizer(wxHORIZONTAL);
    // wxTE_PROCESS_ENTER reports Enter as a text event of this field, so a handler can act on the
    // captcha instead of leaving the key to the default button.
    m_captcha = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                               wxBORDER_NONE | wxTE_PROCESS_ENTER);
    m_captcha->SetHint(wxString::FromUTF8("请输入验证码"));
    m_captcha->SetMaxLength(6);
    m_captchaRowSizer->Add(FieldWithLine(m_captcha), 0, wxALIGN_BOTTOM);
    m_captchaRowSizer->AddSpacer(14);
    m_captchaPicture =
        new wxStaticBitmap(this, wxID_ANY, ThemeProvider::Instance()->GetBitmapBundle(ThemeBitmap::CaptchaPlaceholder));
    // Reserves the picture's place while only the placeholder is there.
    m_captchaPicture->SetMinSize(wxSize(80, 34));
    m_captchaRowSizer->Add(m_captchaPicture, 0, wxALIGN_CENTRE_VERTICAL);
    m_captchaRowSizer->AddSpacer(20);
    m_sendCodeButton = new RoundedCornerButton(this, wxID_ANY, wxString::FromUTF8("获取验证码"));
    StyleGreyButton(m_sendCodeButton, false);
    m_sendCodeButton->SetMinSize(wxSize(120, 32));
    m_captchaRowSizer->Add(m_sendCodeButton, 0, wxALIGN_CENTRE_VERTICAL);
    // Takes the place of the send button, so only one of the two should be visible. A sizer gives
    // hidden windows no room: the row needs 150 + 14 + 80 + 20 + 120 = 384 pixels of the 410,
    // while both buttons together would need 504. Equal sizes keep the row still when they are
    // swapped.
    m_countdownButton = new RoundedCornerButton(this, wxID_ANY, wxString());
    StyleGreyButton(m_countdownButton, true);
    m_countdownButton->SetMinSize(wxSize(120, 32));
    m_countdownButton->Hide();
    m_captchaRowSizer->Add(m_countdownButton, 0, wxALIGN_CENTRE_VERTICAL);
    column->Add(m_captchaRowSizer, 0, wxTOP, 6);

    m_messageRow = new StaticPanel(this);
    m_messageRow->SetBackgroundColour(GetBackgroundColour());
    auto* messageRow = new wxBoxSizer(wxHORIZONTAL);
    m_messageIcon = new wxStaticBitmap(m_messageRow, wxID_ANY, wxNullBitmap);
    m_messageIcon->Hide();
    messageRow->Add(m_messageIcon, 0, wxALIGN_CENTRE_VERTICAL | wxRIGHT, 5);
    // Without auto-resizing, a new text does not change the label's size; the sizer gives it the
    // width that the icon leaves.
    m_message = new wxStaticText(m_messageRow, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                 wxST_NO_AUTORESIZE);
    m_message->SetFont(DialogLook::Font(14, false));
    FitLabelToLineHeight(m_message);
    messageRow->Add(m_message, 1, wxALIGN_CENTRE_VERTICAL);
    m_messageRow->SetSizer(messageRow);
    // The height of 24 holds even with no icon and no text, so step two does not jump when a
    // message appears.
    m_messageRow->SetMinSize(wxSize(-1, 24));
    column->Add(m_messageRow, 0, wxEXPAND | wxTOP, 4);
}

void PhoneVerifyDialogGui::BuildStepTwo(wxBoxSizer* column)
{
    auto* step = new wxBoxSizer(wxHORIZONTAL);
    step->Add(PhoneLabel(this, "第二步：", 14, false, ThemeProvider::Instance()->GetColor(ThemeColour::NoticeRed)), 0, wxALIGN_CENTRE_VERTICAL);
    step->Add(PhoneLabel(this, "正确填写收到的验证码，提交并完成验证", 14, false, ThemeProvider::Instance()->GetColor(ThemeColour::PrimaryText)), 0,
              wxALIGN_CENTRE_VERTICAL);
    column->Add(step, 0, wxTOP, 4);
    auto* codeRow = new wxBoxSizer(wxHORIZONTAL);
    m_code = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                            wxBORDER_NONE | wxTE_PROCESS_ENTER);
    m_code->SetHint(wxString::FromUTF8("请输入手机验证码"));
    m_code->SetMaxLength(20);
    codeRow->Add(FieldWithLine(m_code), 0, wxALIGN_BOTTOM);
    codeRow->AddSpacer(14);
    // Has no picture yet and stays hidden, so neither it nor its margin of 5 takes room until a
    // result is shown.
    m_codeIcon = new wxStaticBitmap(this, wxID_ANY, wxNullBitmap);
    m_codeIcon->Hide();
    codeRow->Add(m_codeIcon, 0, wxALIGN_CENTRE_VERTICAL | wxRIGHT, 5);
    m_codeMessage = PhoneLabel(this, "", 14, false, ThemeProvider::Instance()->GetColor(ThemeColour::NoticeRed));
    // Gets the rest of the row: with the icon hidden about 410 - 150 - 14 = 246 pixels, so a
    // longer text does not fit.
    codeRow->Add(m_codeMessage, 1, wxALIGN_CENTRE_VERTICAL);
    column->Add(codeRow, 0, wxEXPAND | wxTOP, 6);
}

void PhoneVerifyDialogGui::BuildButtons(wxBoxSizer* column)
{
    ThemeProvider* theme = ThemeProvider::Instance();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_submitButton = new RoundedCornerButton(this, wxID_ANY, wxString::FromUTF8("提交"));
    m_submitButton->SetFont(DialogLook::Font(16, false));
    const wxColour red = theme->GetColor(ThemeColour::RedButton);
    const wxColour redHover = theme->GetColor(ThemeColour::RedButtonHover);
    m_submitButton->SetBackgroundColors(red, redHover, redHover, theme->GetColor(ThemeColour::RedButtonPressed), red);
    m_submitButton->SetFontColors(*wxWHITE, *wxWHITE, *wxWHITE, *wxWHITE, *wxWHITE);
    m_submitButton->SetMinSize(wxSize(100, 32));
    m_cancelButton = new RoundedCornerButton(this, wxID_ANY, wxString::FromUTF8("取消"));
    StyleGreyButton(m_cancelButton, false);
    m_cancelButton->SetMinSize(wxSize(100, 32));
    row->Add(m_submitButton);
    row->AddSpacer(12);
    row->Add(m_cancelButton);
    // Swallows the body's spare height and so pins the buttons to the bottom, 20 pixels above the
    // edge.
    column->AddStretchSpacer(1);
    column->Add(row, 0, wxBOTTOM, 20);
}
