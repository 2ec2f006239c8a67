/*
 * Builds the window's widget tree: the main sizer holds a white body panel, whose own sizer stacks
 * the page area, a gap, the button row and a last gap. The page column is left empty for the
 * derived class to fill.
 */
#include "widgets/ReadmeDialogGui.h"

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include "RoundedCornerButton.h"

namespace
{
constexpr int ReadmeButtonBorder = 5;
constexpr int ReadmeButtonGap = 10;
constexpr int ReadmeBottomGap = 2;
const wxSize ReadmeButtonMinimum(120, 36);
} // namespace

// No task-bar button of its own: it belongs to the start of the program.
ReadmeDialogGui::ReadmeDialogGui(wxWindow* parent)
    : BorderlessDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxFRAME_NO_TASKBAR)
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    m_mainSizer = new wxBoxSizer(wxVERTICAL);
    m_bodyPanel = new wxPanel(this);
    m_bodyPanel->SetBackgroundColour(*wxWHITE);
    auto* body = new wxBoxSizer(wxVERTICAL);

    auto* pageRow = new wxBoxSizer(wxHORIZONTAL);
    m_pageColumn = new wxBoxSizer(wxVERTICAL);
    pageRow->Add(m_pageColumn, 20, wxEXPAND);
    // Page row and button row share the stretchable height 40 to 3. The button row needs 46
    // pixels, 36 for the button and 5 above and below, and keeps them where its share would be
    // smaller.
    body->Add(pageRow, 40, wxEXPAND);
    body->AddSpacer(ReadmeButtonGap);

    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    buttonRow->AddStretchSpacer(3);
    m_knownButton = new RoundedCornerButton(m_bodyPanel, wxID_ANY, wxString::FromUTF8("我知道了"), wxDefaultPosition,
                                            ReadmeButtonMinimum, wxBORDER_NONE);
    m_knownButton->SetMinSize(ReadmeButtonMinimum);
    buttonRow->Add(m_knownButton, 1, wxALIGN_CENTRE_VERTICAL | wxALL, ReadmeButtonBorder);
    buttonRow->AddStretchSpacer(3);
    body->Add(buttonRow, 3, wxEXPAND);
    body->AddSpacer(ReadmeBottomGap);

    m_bodyPanel->SetSizer(body);
    m_mainSizer->Add(m_bodyPanel, 1, wxEXPAND);
    SetSizer(m_mainSizer);
    // The handler is virtual, so a click reaches the derived class's override although the base
    // class binds it.
    m_knownButton->Bind(wxEVT_BUTTON, &ReadmeDialogGui::OnKnownButtonClick, this);
}

ReadmeDialogGui::~ReadmeDialogGui()
{
    // The button is a child window, deleted later by the window base class, so the pointer still
    // holds here. Unbind must name the same event, method and object as Bind.
    m_knownButton->Unbind(wxEVT_BUTTON, &ReadmeDialogGui::OnKnownButtonClick, this);
}
