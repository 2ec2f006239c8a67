/*
 * Builds the bar's windows and sizers in one constructor, then binds the close and button events
 * to pure virtual handlers, so each event ends in the derived class's override.
 */
#include "mainbar/MainBarDialogGui.h"

#include "ImageButton.h"
#include "ThemeProvider.h"

#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

MainBarDialogGui::MainBarDialogGui(wxWindow* parent)
    : BorderlessDialog(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(404, 100), wxBORDER_NONE)
{
    // Equal minimum and maximum heights pin the height, while -1 leaves the width unconstrained.
    SetSizeHints(wxSize(-1, 100), wxSize(-1, 100));
    auto* column = new wxBoxSizer(wxVERTICAL);

    m_mainPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    m_mainPanel->SetBackgroundColour(ThemeProvider::Instance()->GetColor(ThemeColour::White));
    m_mainPanel->SetMinSize(wxSize(-1, 72));
    m_mainPanel->SetMaxSize(wxSize(-1, 72));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddSpacer(12);
    m_avatar = new wxStaticBitmap(m_mainPanel, wxID_ANY, wxNullBitmap);
    m_avatar->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    m_avatar->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    row->Add(m_avatar, 0, wxALIGN_CENTER_VERTICAL);
    // Takes the pointer by reference so that the member itself is set. The 18 pixel gap goes in
    // before each button, so the order of the calls is the order from left to right.
    auto addButton = [this, row](ImageButton*& button) {
        row->AddSpacer(18);
        button = new ImageButton(m_mainPanel, wxID_ANY, wxEmptyString);
        row->Add(button, 0, wxALIGN_CENTER_VERTICAL);
    };
    addButton(m_chatButton);
    addButton(m_settingsButton);
    addButton(m_messageCentreButton);
    row->AddSpacer(12);
    m_mainPanel->SetSizer(row);
    column->Add(m_mainPanel, 1, wxEXPAND, 0);

    m_stripPanel = new wxPanel(this, wxID_ANY);
    // A sizer gives no room to a hidden window, so the main panel has the column to itself until
    // the two are swapped and laid out again.
    m_stripPanel->Hide();
    column->Add(m_stripPanel, 1, wxEXPAND | wxALL, 5);

    SetSizer(column);
    Layout();
    Centre(wxBOTH);

    Bind(wxEVT_CLOSE_WINDOW, &MainBarDialogGui::OnCloseWindow, this);
    m_chatButton->Bind(wxEVT_BUTTON, &MainBarDialogGui::OnChatClick, this);
    m_settingsButton->Bind(wxEVT_BUTTON, &MainBarDialogGui::OnSettingsClick, this);
    m_messageCentreButton->Bind(wxEVT_BUTTON, &MainBarDialogGui::OnMessageCentreClick, this);
}
