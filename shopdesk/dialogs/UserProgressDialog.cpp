/*
 * Dresses the plain progress window with a red background, a white title and themed text, and
 * turns the ticks of m_pulseTimer into pulses of the bar. The timer is started from outside; this
 * class only reacts to it and stops it.
 */
#include "dialogs/UserProgressDialog.h"

#include <wx/gauge.h>
#include <wx/stattext.h>

#include "ThemeProvider.h"
#include "dialogs/DialogLook.h"

namespace
{
const wxSize ProgressDialogSize(363, 106);
constexpr int ProgressTitlePixels = 16;
constexpr int ProgressTextPixels = 14;
} // namespace

UserProgressDialog::UserProgressDialog(wxWindow* parent) : UserProgressDialogGui(parent, ProgressDialogSize)
{
    ThemeProvider* theme = ThemeProvider::Instance();
    SetBackgroundColour(theme->GetColor(ThemeColour::CaptionRed));
    CreateJustTitle();
    SetTitleColor(*wxWHITE);
    SetTitleFont(DialogLook::Font(ProgressTitlePixels, true));
    SetTitleOffset(-5, -6);
    SetTitle(wxString::FromUTF8("新版本下载进度"));
    m_progressText->SetFont(DialogLook::Font(ProgressTextPixels, true));
    m_progressText->SetForegroundColour(theme->GetColor(ThemeColour::SecondaryText));
}

UserProgressDialog::~UserProgressDialog()
{
    // Stopped while the whole object still exists: the base destructor unbinds OnTimer only later.
    m_pulseTimer.Stop();
}

bool UserProgressDialog::Destroy()
{
    m_pulseTimer.Stop();
    return UserProgressDialogGui::Destroy();
}

void UserProgressDialog::OnTimer(wxTimerEvent& event)
{
    // A tick of another timer on this dialog is passed on for its own handler.
    if (&event.GetTimer() != &m_pulseTimer)
    {
        event.Skip();
        return;
    }
    m_gauge->Pulse();
}
