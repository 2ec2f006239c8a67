#include "dialogs/UserTipDialog.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/webview.h>

#include "EncryptedLogger.h"
#include "RoundedCornerButton.h"
#include "ThemeProvider.h"
#include "dialogs/DialogLook.h"
#include "dialogs/WebPage.h"
#include "platform/WindowStacking.h"

namespace
{
const wxSize TipDialogSize(470, 240);
constexpr int TipTextPixels = 16;
const wxString TipFallbackLabel = wxString::FromUTF8("确定");
const char* const TipPageStart =
    "<!doctype html><html><body leftmargin='0' topmargin='0' rightmargin='0' bottommargin='0' "
    "style='background:%s;border-style:none;line-height:20px' scroll='no'><font size=3 color='#000000'>";
const char* const TipPageEnd = "</font></body></html>";
} // namespace

UserTipDialog::UserTipDialog(wxWindow* parent) : UserTipDialogGui(parent, TipDialogSize)
{
    SetBackgroundColour(ThemeProvider::Instance()->GetColor(ThemeColour::PanelGrey));
    // No button carries a standard id, so Escape finds nothing to press.
    SetEscapeId(wxID_NONE);
    SetDefaultItem(m_firstButton);
    Layout();
}

UserTipDialog::~UserTipDialog()
{
    m_hideTimer.Stop();
    m_page.reset();
}

wxString UserTipDialog::MessagePage(const wxString& html)
{
    const wxString background = wxColour(*wxWHITE).GetAsString(wxC2S_NAME | wxC2S_CSS_SYNTAX);
    return wxString::Format(TipPageStart, background) + html + TipPageEnd;
}

void UserTipDialog::SetMessage(const wxString& html)
{
    if (!m_page)
    {
        CreateMessageView();
        m_messageView->EnableContextMenu(false);
        m_page = std::make_unique<WebPage>(m_messageView);
    }
    m_page->ShowInline(MessagePage(html));
    m_messageView->Show();
    Layout();
}

void UserTipDialog::SetPlainMessage(const wxString& text)
{
    m_plainText->SetLabelText(text);
    m_plainText->Show();
    Layout();
}

void UserTipDialog::SetFirstButtonLabel(const wxString& label)
{
    m_firstButton->Show();
    m_firstButton->SetLabelText(label);
}

void UserTipDialog::SetSecondButtonLabel(const wxString& label)
{
    m_secondButton->Show();
    m_secondButton->SetLabelText(label);
}

bool UserTipDialog::Show(bool show)
{
    // Moved once mapped, the box would show first where the window manager put it and then
    // jump: a click aimed at it as it appeared landed on the window behind, which a modal run
    // ignores, and the question stayed open.
    if (show)
        CentreOnScreen();
    return UserTipDialogGui::Show(show);
}

int UserTipDialog::ShowModal()
{
    if (!m_firstButton->IsShown() && !m_secondButton->IsShown())
    {
        EncryptedLogger("UserTipDialog").Error("a modal message box without a button; it gets one to end it");
        SetFirstButtonLabel(TipFallbackLabel);
    }
    return UserTipDialogGui::ShowModal();
}

void UserTipDialog::ShowNotice(int hideAfterMs)
{
    Show();
    m_hideTimer.StartOnce(hideAfterMs);
}

void UserTipDialog::OnClose(wxCloseEvent& event)
{
    m_hideTimer.Stop();
    // A modal box ends by its buttons only. A notice has none that would hide it, so the
    // request hides it instead of leaving it on the screen.
    if (!IsModal())
        Hide();
    if (event.CanVeto())
        event.Veto();
}

void UserTipDialog::OnInitDialog(wxInitDialogEvent& event)
{
    event.Skip();
    ApplyLook();
    WindowStacking::BringToFront(*this);
    if (m_firstButton->IsShown())
        m_firstButton->SetFocus();
    m_leadSpacer->Show(m_firstButton->IsShown() && !m_secondButton->IsShown());
    Layout();
    RoundSharpWnd();
}

void UserTipDialog::ApplyLook()
{
    m_plainText->SetFont(DialogLook::Font(TipTextPixels, true));
    m_plainText->SetForegroundColour(ThemeProvider::Instance()->GetColor(ThemeColour::SecondaryText));
    DialogLook::StyleAffirmativeButton(*m_firstButton);
    DialogLook::StyleOtherButton(*m_secondButton);
}

// The body covers the dialog but for its frame: presses on it drag the box as the frame does.
void UserTipDialog::OnBodyMouseEvents(wxMouseEvent& event)
{
    event.Skip();
    const wxEventType type = event.GetEventType();
    if (type != wxEVT_LEFT_DOWN && type != wxEVT_MOTION && type != wxEVT_LEFT_UP)
        return;
    wxMouseEvent forwarded(event);
    forwarded.SetEventObject(this);
    forwarded.SetId(GetId());
    forwarded.SetPosition(ScreenToClient(m_bodyPanel->ClientToScreen(event.GetPosition())));
    ProcessWindowEvent(forwarded);
}

void UserTipDialog::OnFirstButtonClick(wxCommandEvent&)
{
    EndWith(wxID_OK);
}

void UserTipDialog::OnSecondButtonClick(wxCommandEvent&)
{
    EndWith(wxID_CANCEL);
}

void UserTipDialog::EndWith(int result)
{
    if (IsModal())
        EndModal(result);
    else
    {
        SetReturnCode(result);
        Hide();
    }
    if (wxWindow* parent = GetParent())
    {
        parent->Refresh(true);
        parent->Layout();
    }
}

void UserTipDialog::OnTimer(wxTimerEvent& event)
{
    if (&event.GetTimer() != &m_hideTimer)
    {
        event.Skip();
        return;
    }
    Hide();
}
