/*
 * Builds and places a small popup around a web view and leaves the content to derived classes. The
 * constructor fixes the size, puts the window in its corner and leaves it hidden; a derived class
 * calls ShowFor once it has something to show. The one-shot auto-close timer then hides the
 * window, and the same window is reused for the next notice. A running timer also serves as the
 * sign that the popup is up for a limited time.
 */
#include "mainbar/MessageTipDialogGui.h"

#include <wx/display.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/webview.h>

#include "dialogs/WebViewLibrary.h"
#include "platform/WindowStacking.h"

const wxSize MessageTipDialogGui::TipSize(288, 106);

namespace
{
constexpr int TipCornerGap = 2;
constexpr int TipTopSpacer = 2;
} // namespace

// No parent: the window that is on top when the tips are made (the login window) closes
// long before them.
MessageTipDialogGui::MessageTipDialogGui()
    : BorderlessDialog(nullptr, wxID_ANY, wxString(), wxDefaultPosition, TipSize, wxBORDER_NONE | wxFRAME_NO_TASKBAR),
      m_autoCloseTimer(this)
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    auto* outer = new wxBoxSizer(wxVERTICAL);
    // The spacer takes 2 of the 106 rows, so the panel and its web view get the remaining 104.
    outer->AddSpacer(TipTopSpacer);
    m_panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    m_webView = WebViewLibrary::NewView(m_panel);
    m_webView->EnableContextMenu(false);
    inner->Add(m_webView, 1, wxEXPAND);
    m_panel->SetSizer(inner);
    outer->Add(m_panel, 1, wxEXPAND);
    SetSizer(outer);
    // A fixed size: nothing a host does to the window may change what the page has to draw in.
    SetSizeHints(TipSize, TipSize);
    SetSize(TipSize);
    Layout();
    PlaceInCorner();
    Bind(wxEVT_CLOSE_WINDOW, &MessageTipDialogGui::OnCloseRequest, this);
    Bind(wxEVT_TIMER, &MessageTipDialogGui::OnAutoCloseTimer, this, m_autoCloseTimer.GetId());
}

MessageTipDialogGui::~MessageTipDialogGui()
{
    m_autoCloseTimer.Stop();
}

wxPoint MessageTipDialogGui::CornerOf(const wxRect& workArea)
{
    // GetRight and GetBottom name the last pixel inside the area, hence the + 1. A work area of
    // 1920 x 1040 at the origin gives x = 1919 + 1 - 2 - 288 = 1630 and y = 1039 + 1 - 2 - 106 =
    // 932.
    return wxPoint(workArea.GetRight() + 1 - TipCornerGap - TipSize.x,
                   workArea.GetBottom() + 1 - TipCornerGap - TipSize.y);
}

void MessageTipDialogGui::PlaceInCorner()
{
    const int index = wxDisplay::GetFromWindow(this);
    // A window that lies on no display falls back to display 0, since wxNOT_FOUND is no valid
    // index.
    const wxDisplay display(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index));
    Move(CornerOf(display.GetClientArea()));
}

void MessageTipDialogGui::ShowFor(int milliseconds)
{
    // Placed anew at each showing, because the work area may have changed since the last one.
    PlaceInCorner();
    Show();
    WindowStacking::SetTopmost(*this, false);
    WindowStacking::BringToFront(*this);
    // Starting a timer that already runs restarts it, so a second notice gets its full time.
    m_autoCloseTimer.StartOnce(milliseconds);
}

void MessageTipDialogGui::HideIfAutoClosing()
{
    if (!m_autoCloseTimer.IsRunning())
        return;
    m_autoCloseTimer.Stop();
    Hide();
}

// The tips end only by hiding.
void MessageTipDialogGui::OnCloseRequest(wxCloseEvent& event)
{
    if (event.CanVeto())
        event.Veto();
}

void MessageTipDialogGui::OnAutoCloseTimer(wxTimerEvent&)
{
    Hide();
}
