#include "dialogs/SuggestionDialog.h"

#include <algorithm>

#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "IMsg.h"
#include "MessageEditCtrl.h"
#include "RoundedCornerButton.h"
#include "ThemeProvider.h"
#include "delegates/HttpTranscationDelegate.h"
#include "dialogs/DialogLook.h"
#include "protocol/SuggestionResult.h"

namespace
{
constexpr int SuggestionTextPixels = 14;
constexpr int SuggestionErrorMinWidth = 200;
constexpr int SuggestionButtonPixels = 16;
const wxColour SuggestionText(0x66, 0x66, 0x66);
const wxColour SuggestionLine(0xEE, 0xEE, 0xEE);
const wxColour SuggestionCancelText(0x33, 0x33, 0x33);
const wxColour SuggestionCancelNormal(0xE7, 0xE7, 0xE7);
const wxColour SuggestionCancelHover(0xD7, 0xD7, 0xD7);
const wxColour SuggestionCancelPressed(0xC7, 0xC7, 0xC7);
constexpr int SuggestionArrowBitmaps[] = {236, 237, 238, 239};

wxString SuggestionUtf8(const char* text)
{
    return wxString::FromUTF8(text);
}

wxColour SuggestionPale(wxColour colour)
{
    return colour.MakeDisabled(255);
}
} // namespace

SuggestionDialog::SuggestionDialog(wxWindow* parent) : SuggestionDialogGui(parent)
{
    ApplyLook();
    Fit();
    CentreOnScreen();
}

void SuggestionDialog::ApplyLook()
{
    SetBackgroundColour(DialogLook::FrameGrey);
    CreateButtons(true, false);
    const wxFont text = DialogLook::Font(SuggestionTextPixels, false);
    StyleEditor();
    m_contactPrompt->SetFont(text);
    m_contactPrompt->SetForegroundColour(SuggestionText);
    m_contact->SetFont(text);
    m_contact->SetForegroundColour(SuggestionText);
    m_contact->SetMaxLength(ContactLimit);
    m_contact->SetHint(SuggestionUtf8("即时通讯账号/手机/邮箱"));
    m_underline->SetBackgroundColour(SuggestionLine);
    m_errorText->SetFont(text);
    m_errorText->SetForegroundColour(DialogLook::ErrorText);
    StyleButtons();
    m_suggestion->SetFocus();
}

void SuggestionDialog::StyleEditor()
{
    const wxFont text = DialogLook::Font(SuggestionTextPixels, false);
    ThemeProvider* theme = ThemeProvider::Instance();
    m_suggestion->SetCharLimits(SuggestionLimit);
    m_suggestion->SetMargins(5, 5, 5, 10);
    m_suggestion->SetBackgroundColour(*wxWHITE);
    m_suggestion->SetFont(text);
    m_suggestion->SetTextFont(text);
    m_suggestion->SetTextColor(SuggestionText);
    m_suggestion->SetBitmapSize(300, 200);
    m_suggestion->SetLineSpacing(2);
    m_suggestion->SetBorderSize(1);
    m_suggestion->SetBorderColor(SuggestionLine);
    m_suggestion->SetScrollBarMargin(2, 2, 2, 2);
    m_suggestion->SetVerticalScrollArrowBitmap(
        theme->GetBitmap(SuggestionArrowBitmaps[0]), theme->GetBitmap(SuggestionArrowBitmaps[1]),
        theme->GetBitmap(SuggestionArrowBitmaps[2]), theme->GetBitmap(SuggestionArrowBitmaps[3]));
    m_suggestion->SetTrackBar(SuggestionLine, *wxWHITE, 4);
    m_suggestion->SetMixDisplay(false);
}

void SuggestionDialog::StyleButtons()
{
    ThemeProvider* theme = ThemeProvider::Instance();
    const wxFont font = DialogLook::Font(SuggestionButtonPixels, false);
    m_submitButton->SetFont(font);
    m_submitButton->SetBackgroundColors(theme->GetColor(49), theme->GetColor(50), theme->GetColor(50),
                                        theme->GetColor(51), SuggestionPale(theme->GetColor(49)));
    m_submitButton->SetFontColors(*wxWHITE, *wxWHITE, *wxWHITE, *wxWHITE, *wxWHITE);
    m_cancelButton->SetFont(font);
    m_cancelButton->SetBackgroundColors(SuggestionCancelNormal, SuggestionCancelHover, SuggestionCancelHover,
                                        SuggestionCancelPressed, SuggestionPale(SuggestionCancelNormal));
    m_cancelButton->SetFontColors(SuggestionCancelText, SuggestionCancelText, SuggestionCancelText,
                                  SuggestionCancelText, SuggestionCancelText);
}

void SuggestionDialog::ShowSaveFailed()
{
    ShowError(SuggestionUtf8("暂时无法保存您提交的“功能建议”，请稍后重试！"));
    EnableButtons(true);
}

void SuggestionDialog::TakeAnswer(IMsg* answer)
{
    auto* result = answer ? dynamic_cast<SuggestionResult*>(answer->GetMsgResult()) : nullptr;
    auto* dialog = result ? dynamic_cast<SuggestionDialog*>(result->GetDialog()) : nullptr;
    if (!dialog || dialog->IsBeingDeleted())
        return;
    if (result->IsHttpOk())
        dialog->EndWith(wxID_OK);
    else
        dialog->ShowSaveFailed();
}

// Presses on the body drag the form as presses on its frame do.
void SuggestionDialog::OnMouseEvents(wxMouseEvent& event)
{
    event.Skip();
    const wxEventType type = event.GetEventType();
    if (type != wxEVT_LEFT_DOWN && type != wxEVT_MOTION && type != wxEVT_LEFT_UP)
        return;
    auto* source = wxDynamicCast(event.GetEventObject(), wxWindow);
    if (!source)
        return;
    wxMouseEvent forwarded(event);
    forwarded.SetEventObject(this);
    forwarded.SetId(GetId());
    forwarded.SetPosition(ScreenToClient(source->ClientToScreen(event.GetPosition())));
    ProcessWindowEvent(forwarded);
}

void SuggestionDialog::OnSubmit(wxCommandEvent&)
{
    const wxString suggestion = m_suggestion->GetContent().GetAsMessageText();
    if (suggestion.empty())
    {
        Refuse(SuggestionUtf8("建议内容不能为空！"), m_suggestion);
        return;
    }
    const wxString contact = m_contact->GetValue();
    if (contact.empty())
    {
        Refuse(SuggestionUtf8("联系方式不能为空！"), m_contact);
        return;
    }
    if (builder_)
        builder_->InsertSuggestion(this, suggestion, contact);
    EnableButtons(false);
}

void SuggestionDialog::OnCancel(wxCommandEvent&)
{
    EndWith(wxID_CANCEL);
}

void SuggestionDialog::Refuse(const wxString& text, wxWindow* focus)
{
    ShowError(text);
    focus->SetFocus();
}

void SuggestionDialog::ShowError(const wxString& text)
{
    m_errorText->SetLabelText(text);
    // At least its 200 pixels, and as wide as the text needs.
    m_errorText->InvalidateBestSize();
    m_errorText->SetMinSize(wxSize(std::max(SuggestionErrorMinWidth, m_errorText->GetBestSize().x), -1));
    m_contentPanel->Layout();
    Refresh();
}

void SuggestionDialog::EnableButtons(bool enable)
{
    m_submitButton->Enable(enable);
    m_cancelButton->Enable(enable);
}

void SuggestionDialog::EndWith(int result)
{
    if (IsModal())
        EndModal(result);
    else
    {
        SetReturnCode(result);
        Hide();
    }
}
