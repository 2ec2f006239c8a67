/*
 * Sends a merchant's feature suggestion and reacts to the answer. Construction styles the controls
 * the base class has built, then sizes and centres the form. A submit checks both fields, passes
 * them with the form itself to the request builder and switches both buttons off; the static
 * answer handler later finds the form through the result and either ends it or shows an error and
 * switches the buttons on again. Mouse events from the body are translated and replayed on the
 * form so that it can be dragged.
 */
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
// In the order the editor's setter is given them: up, up hovered, down, down hovered.
constexpr ThemeBitmap SuggestionArrowBitmaps[] = {ThemeBitmap::ScrollUpNormal, ThemeBitmap::ScrollUpHover,
                                                  ThemeBitmap::ScrollDownNormal, ThemeBitmap::ScrollDownHover};

// MakeDisabled changes the colour it is called on, so the parameter is a copy and the caller's
// colour stays as it was.
wxColour SuggestionPale(wxColour colour)
{
    return colour.MakeDisabled(255);
}
} // namespace

SuggestionDialog::SuggestionDialog(wxWindow* parent) : SuggestionDialogGui(parent)
{
    ApplyLook();
    // Fonts change the best sizes, so the fit comes after the styling, and centring needs the
    // final size.
    Fit();
    CentreOnScreen();
}

void SuggestionDialog::ApplyLook()
{
    ThemeProvider* theme = ThemeProvider::Instance();
    SetBackgroundColour(theme->GetColor(ThemeColour::PanelGrey));
    CreateButtons(true, false);
    const wxFont text = DialogLook::Font(SuggestionTextPixels, false);
    StyleEditor();
    m_contactPrompt->SetFont(text);
    m_contactPrompt->SetForegroundColour(theme->GetColor(ThemeColour::SecondaryText));
    m_contact->SetFont(text);
    m_contact->SetForegroundColour(theme->GetColor(ThemeColour::SecondaryText));
    m_contact->SetMaxLength(ContactLimit);
    m_contact->SetHint(wxString::FromUTF8("即时通讯账号/手机/邮箱"));
    m_underline->SetBackgroundColour(theme->GetColor(ThemeColour::LineGrey));
    m_errorText->SetFont(text);
    m_errorText->SetForegroundColour(theme->GetColor(ThemeColour::StatusRed));
    StyleButtons();
    m_suggestion->SetFocus();
}

void SuggestionDialog::StyleEditor()
{
    const wxFont text = DialogLook::Font(SuggestionTextPixels, false);
    ThemeProvider* theme = ThemeProvider::Instance();
    // The length limit is left to the editor; OnSubmit checks only for emptiness.
    m_suggestion->SetCharLimits(SuggestionLimit);
    m_suggestion->SetMargins(5, 5, 5, 10);
    m_suggestion->SetBackgroundColour(*wxWHITE);
    m_suggestion->SetFont(text);
    m_suggestion->SetTextFont(text);
    m_suggestion->SetTextColor(theme->GetColor(ThemeColour::SecondaryText));
    m_suggestion->SetBitmapSize(300, 200);
    m_suggestion->SetLineSpacing(2);
    m_suggestion->SetBorderSize(1);
    m_suggestion->SetBorderColor(theme->GetColor(ThemeColour::LineGrey));
    m_suggestion->SetScrollBarMargin(2, 2, 2, 2);
    m_suggestion->SetVerticalScrollArrowBitmap(
        theme->GetBitmap(SuggestionArrowBitmaps[0]), theme->GetBitmap(SuggestionArrowBitmaps[1]),
        theme->GetBitmap(SuggestionArrowBitmaps[2]), theme->GetBitmap(SuggestionArrowBitmaps[3]));
    m_suggestion->SetTrackBar(theme->GetColor(ThemeColour::LineGrey), *wxWHITE, 4);
    m_suggestion->SetMixDisplay(false);
}

void SuggestionDialog::StyleButtons()
{
    ThemeProvider* theme = ThemeProvider::Instance();
    const wxFont font = DialogLook::Font(SuggestionButtonPixels, false);
    m_submitButton->SetFont(font);
    const wxColour red = theme->GetColor(ThemeColour::RedButton);
    const wxColour redHover = theme->GetColor(ThemeColour::RedButtonHover);
    m_submitButton->SetBackgroundColors(red, redHover, redHover, theme->GetColor(ThemeColour::RedButtonPressed),
                                        SuggestionPale(red));
    m_submitButton->SetFontColors(*wxWHITE, *wxWHITE, *wxWHITE, *wxWHITE, *wxWHITE);
    m_cancelButton->SetFont(font);
    const wxColour grey = theme->GetColor(ThemeColour::GreyButton);
    const wxColour greyHover = theme->GetColor(ThemeColour::GreyButtonHover);
    m_cancelButton->SetBackgroundColors(grey, greyHover, greyHover, theme->GetColor(ThemeColour::GreyButtonPressed),
                                        SuggestionPale(grey));
    const wxColour text = theme->GetColor(ThemeColour::PrimaryText);
    m_cancelButton->SetFontColors(text, text, text, text, text);
}

void SuggestionDialog::ShowSaveFailed()
{
    // The fields keep their text, so the same suggestion can be sent again.
    ShowError(wxString::FromUTF8("暂时无法保存您提交的“功能建议”，请稍后重试！"));
    EnableButtons(true);
}

void SuggestionDialog::TakeAnswer(IMsg* answer)
{
    // A null answer, another kind of result and another kind of dialog all end as a null `dialog`,
    // so one test covers them.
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
    // Skipped first, so the control under the pointer keeps its normal handling whichever way this
    // method leaves.
    event.Skip();
    const wxEventType type = event.GetEventType();
    if (type != wxEVT_LEFT_DOWN && type != wxEVT_MOTION && type != wxEVT_LEFT_UP)
        return;
    auto* source = wxDynamicCast(event.GetEventObject(), wxWindow);
    if (!source)
        return;
    // The original is still being processed for its source, so a copy is changed. Mouse events do
    // not climb to parent windows by themselves, which is why it is sent on by hand.
    wxMouseEvent forwarded(event);
    forwarded.SetEventObject(this);
    forwarded.SetId(GetId());
    // Positions are relative to the window that got the event: with the panel at (3, 8) in the
    // form, its point (10, 10) becomes (13, 18).
    forwarded.SetPosition(ScreenToClient(source->ClientToScreen(event.GetPosition())));
    ProcessWindowEvent(forwarded);
}

void SuggestionDialog::OnSubmit(wxCommandEvent&)
{
    const wxString suggestion = m_suggestion->GetContent().GetAsMessageText();
    if (suggestion.empty())
    {
        Refuse(wxString::FromUTF8("建议内容不能为空！"), m_suggestion);
        return;
    }
    const wxString contact = m_contact->GetValue();
    if (contact.empty())
    {
        Refuse(wxString::FromUTF8("联系方式不能为空！"), m_contact);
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

// Used before the buttons are switched off, so the merchant can correct the field and submit again
// at once.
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
    // A text of 150 pixels gets 200, one of 260 gets 260. Without dropping the cached best size
    // first, the previous text's width could be used.
    m_errorText->SetMinSize(wxSize(std::max(SuggestionErrorMinWidth, m_errorText->GetBestSize().x), -1));
    m_contentPanel->Layout();
    Refresh();
}

void SuggestionDialog::EnableButtons(bool enable)
{
    m_submitButton->Enable(enable);
    m_cancelButton->Enable(enable);
}

// EndModal may be called only during a modal run; otherwise the result is stored and the form is
// hidden, not destroyed.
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
