#include "login/PhoneVerifyDialogGui.h"

#include <wx/hyperlink.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "RoundedCornerButton.h"
#include "ThemeProvider.h"
#include "dialogs/DialogLook.h"
#include "login/MerchantSite.h"

namespace
{
const wxSize PhoneWindowSize(470, 360);
const wxColour PhoneBannerGrey(247, 247, 247);
const wxColour PhoneNoticeText(102, 102, 102);
const wxColour PhoneBodyText(51, 51, 51);
const wxColour PhoneRed(224, 61, 60);
const wxColour PhoneLine(238, 238, 238);
constexpr int PhoneSide = 30;

wxString PhoneText(const char* text)
{
    return wxString::FromUTF8(text);
}

wxStaticText* PhoneLabel(wxWindow* parent, const char* text, int pixels, bool bold, const wxColour& colour)
{
    auto* label = new wxStaticText(parent, wxID_ANY, PhoneText(text));
    label->SetFont(DialogLook::Font(pixels, bold));
    label->SetForegroundColour(colour);
    return label;
}

void StyleGreyButton(RoundedCornerButton* button, bool countdown)
{
    ThemeProvider* theme = ThemeProvider::Instance();
    button->SetFont(DialogLook::Font(16, false));
    if (countdown)
        button->SetBackgroundColors(theme->GetColor(52), theme->GetColor(52), theme->GetColor(52),
                                    theme->GetColor(52), theme->GetColor(52));
    else
        button->SetBackgroundColors(theme->GetColor(52), theme->GetColor(53), theme->GetColor(53),
                                    theme->GetColor(54), theme->GetColor(52));
    button->SetFontColors(PhoneBodyText, PhoneBodyText, PhoneBodyText, PhoneBodyText, PhoneBodyText);
}
}

PhoneVerifyDialogGui::PhoneVerifyDialogGui(wxWindow* parent)
    : BorderlessDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, PhoneWindowSize)
{
    // The banner shows the name; the window system gets it too, so the window can be found.
    wxTopLevelWindow::SetTitle(PhoneText("短信验证"));
    SetBackgroundColour(ThemeProvider::Instance()->GetColor(63));
    SetMinSize(PhoneWindowSize);
    m_countdownTimer.SetOwner(this);
    BuildLayout();
    SetSize(PhoneWindowSize);
    SetBorderSize(1);
    CentreOnParent();
}

PhoneVerifyDialogGui::~PhoneVerifyDialogGui()
{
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
    column->Add(body, 1, wxEXPAND | wxLEFT | wxRIGHT, PhoneSide);
    SetSizer(column);
}

wxPanel* PhoneVerifyDialogGui::BuildBanner()
{
    auto* banner = new wxPanel(this);
    banner->SetBackgroundColour(PhoneBannerGrey);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticBitmap(banner, wxID_ANY, ThemeProvider::Instance()->GetBitmap(188)), 0,
             wxALIGN_CENTRE_VERTICAL | wxLEFT, PhoneSide);
    auto* title = PhoneLabel(banner, "短信验证", 16, true, PhoneBodyText);
    row->Add(title, 0, wxALIGN_CENTRE_VERTICAL | wxLEFT, 8);
    banner->SetSizer(row);
    banner->SetMinSize(wxSize(-1, 44));
    return banner;
}

void PhoneVerifyDialogGui::BuildNotice(wxBoxSizer* column)
{
    column->AddSpacer(10);
    column->Add(PhoneLabel(this, "• 为了保障合作商户的信息安全，KorvexIM登陆增加", 14, false, PhoneNoticeText));
    column->Add(PhoneLabel(this, "短信验证流程。验证成功后将自动完成登陆", 14, false, PhoneNoticeText), 0,
                wxLEFT, 10);
    auto* linkRow = new wxBoxSizer(wxHORIZONTAL);
    linkRow->Add(PhoneLabel(this, "• 如有疑问，请查看", 14, false, PhoneNoticeText), 0, wxALIGN_CENTRE_VERTICAL);
    auto* link = new wxHyperlinkCtrl(this, wxID_ANY, PhoneText("《商家防诈骗公告》"),
                                     MerchantSite::PageAddress("/help_center/detail/296"));
    link->SetFont(DialogLook::Font(16, true));
    for (const wxColour& colour : {PhoneRed})
    {
        link->SetNormalColour(colour);
        link->SetHoverColour(colour);
        link->SetVisitedColour(colour);
    }
    linkRow->Add(link, 0, wxALIGN_CENTRE_VERTICAL);
    column->Add(linkRow);
    column->AddSpacer(10);
}

wxBoxSizer* PhoneVerifyDialogGui::FieldWithLine(wxTextCtrl* field)
{
    auto* stack = new wxBoxSizer(wxVERTICAL);
    field->SetFont(DialogLook::Font(14, false));
    field->SetForegroundColour(PhoneBodyText);
    field->SetMinSize(wxSize(150, 32));
    stack->Add(field, 0, wxEXPAND);
    auto* line = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 1));
    line->SetBackgroundColour(PhoneLine);
    line->Disable();
    stack->Add(line, 0, wxEXPAND);
    return stack;
}

void PhoneVerifyDialogGui::BuildStepOne(wxBoxSizer* column)
{
    auto* step = new wxBoxSizer(wxHORIZONTAL);
    step->Add(PhoneLabel(this, "第一步：", 16, true, PhoneRed), 0, wxALIGN_CENTRE_VERTICAL);
    step->Add(PhoneLabel(this, "完成图形验证，获取六位数字验证码到", 14, false, PhoneBodyText), 0,
              wxALIGN_CENTRE_VERTICAL);
    m_phoneNumber = PhoneLabel(this, "", 14, true, PhoneBodyText);
    step->Add(m_phoneNumber, 0, wxALIGN_CENTRE_VERTICAL);
    column->Add(step);

    m_captchaRowSizer = new wxBoxSizer(wxHORIZONTAL);
    m_captcha = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                               wxBORDER_NONE | wxTE_PROCESS_ENTER);
    m_captcha->SetHint(PhoneText("请输入验证码"));
    m_captcha->SetMaxLength(6);
    m_captchaRowSizer->Add(FieldWithLine(m_captcha), 0, wxALIGN_BOTTOM);
    m_captchaRowSizer->AddSpacer(14);
    m_captchaPicture = new wxStaticBitmap(this, wxID_ANY, ThemeProvider::Instance()->GetBitmap(220));
    m_captchaPicture->SetMinSize(wxSize(80, 34));
    m_captchaRowSizer->Add(m_captchaPicture, 0, wxALIGN_CENTRE_VERTICAL);
    m_captchaRowSizer->AddSpacer(20);
    m_sendCodeButton = new RoundedCornerButton(this, wxID_ANY, PhoneText("获取验证码"));
    StyleGreyButton(m_sendCodeButton, false);
    m_sendCodeButton->SetMinSize(wxSize(120, 32));
    m_captchaRowSizer->Add(m_sendCodeButton, 0, wxALIGN_CENTRE_VERTICAL);
    m_countdownButton = new RoundedCornerButton(this, wxID_ANY, wxString());
    StyleGreyButton(m_countdownButton, true);
    m_countdownButton->SetMinSize(wxSize(120, 32));
    m_countdownButton->Hide();
    m_captchaRowSizer->Add(m_countdownButton, 0, wxALIGN_CENTRE_VERTICAL);
    column->Add(m_captchaRowSizer, 0, wxTOP, 6);

    m_messageRow = new wxPanel(this);
    m_messageRow->SetBackgroundColour(GetBackgroundColour());
    auto* messageRow = new wxBoxSizer(wxHORIZONTAL);
    m_messageIcon = new wxStaticBitmap(m_messageRow, wxID_ANY, wxNullBitmap);
    m_messageIcon->Hide();
    messageRow->Add(m_messageIcon, 0, wxALIGN_CENTRE_VERTICAL | wxRIGHT, 5);
    m_message = new wxStaticText(m_messageRow, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                 wxST_NO_AUTORESIZE);
    m_message->SetFont(DialogLook::Font(14, false));
    messageRow->Add(m_message, 1, wxALIGN_CENTRE_VERTICAL);
    m_messageRow->SetSizer(messageRow);
    m_messageRow->SetMinSize(wxSize(-1, 24));
    column->Add(m_messageRow, 0, wxEXPAND | wxTOP, 4);
}

void PhoneVerifyDialogGui::BuildStepTwo(wxBoxSizer* column)
{
    auto* step = new wxBoxSizer(wxHORIZONTAL);
    step->Add(PhoneLabel(this, "第二步：", 14, false, PhoneRed), 0, wxALIGN_CENTRE_VERTICAL);
    step->Add(PhoneLabel(this, "正确填写收到的验证码，提交并完成验证", 14, false, PhoneBodyText), 0,
              wxALIGN_CENTRE_VERTICAL);
    column->Add(step, 0, wxTOP, 4);
    auto* codeRow = new wxBoxSizer(wxHORIZONTAL);
    m_code = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                            wxBORDER_NONE | wxTE_PROCESS_ENTER);
    m_code->SetHint(PhoneText("请输入手机验证码"));
    m_code->SetMaxLength(20);
    codeRow->Add(FieldWithLine(m_code), 0, wxALIGN_BOTTOM);
    codeRow->AddSpacer(14);
    m_codeIcon = new wxStaticBitmap(this, wxID_ANY, wxNullBitmap);
    m_codeIcon->Hide();
    codeRow->Add(m_codeIcon, 0, wxALIGN_CENTRE_VERTICAL | wxRIGHT, 5);
    m_codeMessage = PhoneLabel(this, "", 14, false, PhoneRed);
    codeRow->Add(m_codeMessage, 1, wxALIGN_CENTRE_VERTICAL);
    column->Add(codeRow, 0, wxEXPAND | wxTOP, 6);
}

void PhoneVerifyDialogGui::BuildButtons(wxBoxSizer* column)
{
    ThemeProvider* theme = ThemeProvider::Instance();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_submitButton = new RoundedCornerButton(this, wxID_ANY, PhoneText("提交"));
    m_submitButton->SetFont(DialogLook::Font(16, false));
    m_submitButton->SetBackgroundColors(theme->GetColor(49), theme->GetColor(50), theme->GetColor(50),
                                        theme->GetColor(51), theme->GetColor(49));
    m_submitButton->SetFontColors(*wxWHITE, *wxWHITE, *wxWHITE, *wxWHITE, *wxWHITE);
    m_submitButton->SetMinSize(wxSize(100, 32));
    m_cancelButton = new RoundedCornerButton(this, wxID_ANY, PhoneText("取消"));
    StyleGreyButton(m_cancelButton, false);
    m_cancelButton->SetMinSize(wxSize(100, 32));
    row->Add(m_submitButton);
    row->AddSpacer(12);
    row->Add(m_cancelButton);
    column->AddStretchSpacer(1);
    column->Add(row, 0, wxBOTTOM, 20);
}
