/*
 * Builds the progress window's panel, text and bar and routes timer events to the virtual OnTimer,
 * so a derived class decides what a tick does.
 */
#include "dialogs/UserProgressDialogGui.h"

#include <wx/gauge.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace
{
constexpr int ProgressBorder = 5;
// Counts only for a bar with a set value; Pulse does not use it.
constexpr int ProgressRange = 100;
} // namespace

UserProgressDialogGui::UserProgressDialogGui(wxWindow* parent, const wxSize& size)
    : BorderlessDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, size, wxBORDER_NONE)
{
    SetBackgroundColour(*wxWHITE);
    BuildLayout();
    // Ticks are sent to this dialog, but nothing runs until the timer is started.
    m_pulseTimer.SetOwner(this);
    Centre();
    Bind(wxEVT_TIMER, &UserProgressDialogGui::OnTimer, this);
}

UserProgressDialogGui::~UserProgressDialogGui()
{
    // Has to name the same method and object as the Bind, or the handler is not found.
    Unbind(wxEVT_TIMER, &UserProgressDialogGui::OnTimer, this);
}

void UserProgressDialogGui::BuildLayout()
{
    auto* mainSizer = new wxBoxSizer(wxVERTICAL);
    m_panel = new wxPanel(this);
    m_panel->SetBackgroundColour(*wxWHITE);
    // The panel takes all the room; inside it the text and the bar keep their own heights, and the
    // bar spans the width less 5 pixels on each side.
    mainSizer->Add(m_panel, 1, wxEXPAND);
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_progressText = new wxStaticText(m_panel, wxID_ANY, wxString::FromUTF8("新版本正在下载中......"));
    column->Add(m_progressText, 0, wxALL, ProgressBorder);
    m_gauge = new wxGauge(m_panel, wxID_ANY, ProgressRange, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL);
    column->Add(m_gauge, 0, wxEXPAND | wxALL, ProgressBorder);
    m_panel->SetSizer(column);
    SetSizer(mainSizer);
    Layout();
}
