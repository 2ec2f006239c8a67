/*
 * Builds the window tree of the contact search and connects its events to virtual handlers that a
 * derived class overrides. BuildLayout creates the main panel first, since the row builders parent
 * their controls to it, and each builder appends to the same column, so the order of the calls is
 * the order on screen. Handlers are bound once all the controls exist and are unbound in the
 * destructor, before the base class destroys the children. The layout is neither fitted nor
 * centred here; that is left to the derived class.
 */
#include "dialogs/SearchContactDialogGui.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/srchctrl.h>
#include <wx/stattext.h>
#include <wx/webview.h>

#include "CustomComboBox.h"
#include "RoundedCornerButton.h"
#include "ThemeProvider.h"
#include "dialogs/WebViewLibrary.h"

namespace
{
constexpr int SearchGuiGap = 10;
constexpr int SearchGuiBorder = 5;
constexpr int SearchGuiFieldWidth = 550;
// A minimum height: the view grows beyond it when the dialog is taller.
constexpr int SearchGuiResultsHeight = 110;
const wxSize SearchGuiButtonMinimum(90, 30);
} // namespace

// With wxDIALOG_NO_PARENT a null parent stays null; otherwise wx would pick a top-level window of
// the program as the parent.
SearchContactDialogGui::SearchContactDialogGui(wxWindow* parent)
    : BorderlessDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                       wxBORDER_NONE | wxCLOSE_BOX | wxDIALOG_NO_PARENT)
{
    BuildLayout();
    BindHandlers();
}

SearchContactDialogGui::~SearchContactDialogGui()
{
    UnbindHandlers();
}

void SearchContactDialogGui::BuildLayout()
{
    auto* mainSizer = new wxBoxSizer(wxVERTICAL);
    mainSizer->AddSpacer(SearchGuiGap);
    m_mainPanel = new wxPanel(this);
    m_mainPanel->SetBackgroundColour(*wxWHITE);
    // The 2-pixel border leaves the dialog's own background visible as a frame around the white
    // panel; with the spacer, the top strip is 10 + 2 = 12 pixels.
    mainSizer->Add(m_mainPanel, 1, wxEXPAND | wxALL, 2);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->AddSpacer(SearchGuiGap);
    BuildModeRow(column);
    column->AddSpacer(SearchGuiGap);
    BuildSearchRow(column);
    m_message = new wxStaticText(m_mainPanel, wxID_ANY, wxString());
    m_message->SetForegroundColour(ThemeProvider::Instance()->GetColor(ThemeColour::StatusRed));
    column->Add(m_message, 0, wxEXPAND | wxALL, SearchGuiBorder);
    BuildResults(column);
    // A vertical sizer cannot give its whole column side margins by itself, so a horizontal one
    // wraps it. A control with its own border of 5 then starts 10 + 5 = 15 pixels from the panel's
    // edge.
    auto* margins = new wxBoxSizer(wxHORIZONTAL);
    margins->Add(column, 1, wxEXPAND | wxLEFT | wxRIGHT, SearchGuiGap);
    m_mainPanel->SetSizer(margins);
    SetSizer(mainSizer);
}

void SearchContactDialogGui::BuildModeRow(wxSizer* column)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_modeLabel = new wxStaticText(m_mainPanel, wxID_ANY, wxString::FromUTF8("请选择查找方式："));
    row->Add(m_modeLabel, 0, wxALIGN_CENTRE_VERTICAL | wxALL, SearchGuiBorder);
    m_modeFrame = new wxPanel(m_mainPanel);
    // The positions are the mode numbers the derived class works with: 0 searches by buyer, 1 by
    // order. Reordering the entries would send the text to the wrong query, and the count of 2
    // passed below must match the array.
    const wxString modes[] = {wxString::FromUTF8("用户名/手机号/邮箱"), wxString::FromUTF8("订单号")};
    m_mode = new CustomComboBox(m_modeFrame, wxID_ANY, wxString(), wxDefaultPosition, wxSize(160, -1), 2, modes,
                                wxCB_READONLY);
    m_mode->SetSelection(0);
    auto* frame = new wxBoxSizer(wxHORIZONTAL);
    // The 1-pixel border lets the frame panel's background show around the list, which is how a
    // change of its colour becomes visible.
    frame->Add(m_mode, 1, wxEXPAND | wxALL, 1);
    m_modeFrame->SetSizer(frame);
    row->Add(m_modeFrame, 0, wxALIGN_CENTRE_VERTICAL | wxALL, SearchGuiBorder);
    // Takes up the spare width, so the label and the list stay at the left.
    row->AddStretchSpacer(1);
    column->Add(row, 0, wxEXPAND);
}

void SearchContactDialogGui::BuildSearchRow(wxSizer* column)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // Without wxTE_PROCESS_ENTER the Enter key would raise no wxEVT_TEXT_ENTER and OnSearchEnter
    // would not run.
    m_searchField = new wxSearchCtrl(m_mainPanel, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                     wxTE_PROCESS_ENTER);
    m_searchField->ShowSearchButton(false);
    m_searchField->ShowCancelButton(false);
    // The widest fixed minimum in the layout, so it largely sets the dialog's width once the
    // dialog is fitted; the height of -1 keeps the natural one.
    m_searchField->SetMinSize(wxSize(SearchGuiFieldWidth, -1));
    m_searchField->SetMaxLength(SearchMaxLength);
    row->Add(m_searchField, 1, wxALIGN_CENTRE_VERTICAL | wxALL, SearchGuiBorder);
    m_findButton = new RoundedCornerButton(m_mainPanel, wxID_ANY, wxString::FromUTF8("查找"), wxDefaultPosition,
                                           SearchGuiButtonMinimum, wxBORDER_NONE);
    m_findButton->SetMinSize(SearchGuiButtonMinimum);
    row->Add(m_findButton, 0, wxALIGN_CENTRE_VERTICAL | wxALL, SearchGuiBorder);
    column->Add(row, 0, wxEXPAND);
}

void SearchContactDialogGui::BuildResults(wxSizer* column)
{
    // The view and both buttons are children of this panel, so hiding it removes them together and
    // frees their space.
    m_resultsPanel = new wxPanel(m_mainPanel);
    auto* results = new wxBoxSizer(wxVERTICAL);
    m_results = WebViewLibrary::NewView(m_resultsPanel, WebViewLibrary::BlankPage());
    m_results->SetMinSize(wxSize(-1, SearchGuiResultsHeight));
    m_results->EnableContextMenu(false);
    results->Add(m_results, 1, wxEXPAND | wxALL, SearchGuiBorder);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // Pushes the start and close buttons to the right edge.
    buttons->AddStretchSpacer(1);
    m_startButton = new RoundedCornerButton(m_resultsPanel, wxID_ANY, wxString::FromUTF8("发起会话"),
                                            wxDefaultPosition, SearchGuiButtonMinimum, wxBORDER_NONE);
    m_startButton->SetMinSize(SearchGuiButtonMinimum);
    buttons->Add(m_startButton, 0, wxALL, SearchGuiBorder);
    m_closeButton = new RoundedCornerButton(m_resultsPanel, wxID_ANY, wxString::FromUTF8("关闭"), wxDefaultPosition,
                                            SearchGuiButtonMinimum, wxBORDER_NONE);
    m_closeButton->SetMinSize(SearchGuiButtonMinimum);
    buttons->Add(m_closeButton, 0, wxALL, SearchGuiBorder);
    results->Add(buttons, 0, wxEXPAND);
    m_resultsPanel->SetSizer(results);
    // The one item of the column with a share of the spare height: the rows above keep their size
    // and the results take the rest.
    column->Add(m_resultsPanel, 1, wxEXPAND);
    column->AddSpacer(SearchGuiGap);
}

void SearchContactDialogGui::BindHandlers()
{
    // The close event is bound on the dialog itself, the others on the control that raises them.
    // The pointers name base methods, but the calls are virtual and reach the overrides.
    Bind(wxEVT_CLOSE_WINDOW, &SearchContactDialogGui::OnCloseRequest, this);
    m_searchField->Bind(wxEVT_TEXT_ENTER, &SearchContactDialogGui::OnSearchEnter, this);
    m_findButton->Bind(wxEVT_BUTTON, &SearchContactDialogGui::OnFind, this);
    m_startButton->Bind(wxEVT_BUTTON, &SearchContactDialogGui::OnStartChat, this);
    m_closeButton->Bind(wxEVT_BUTTON, &SearchContactDialogGui::OnCloseButton, this);
    m_mode->Bind(wxEVT_COMBOBOX, &SearchContactDialogGui::OnModeSelected, this);
    m_mode->Bind(wxEVT_COMBOBOX_DROPDOWN, &SearchContactDialogGui::OnModeListOpened, this);
    m_mode->Bind(wxEVT_COMBOBOX_CLOSEUP, &SearchContactDialogGui::OnModeListClosed, this);
}

void SearchContactDialogGui::UnbindHandlers()
{
    // Each call repeats the event, method and object of its Bind; a pair that differs would not be
    // found and would stay connected. A handler added above needs its line here.
    Unbind(wxEVT_CLOSE_WINDOW, &SearchContactDialogGui::OnCloseRequest, this);
    m_searchField->Unbind(wxEVT_TEXT_ENTER, &SearchContactDialogGui::OnSearchEnter, this);
    m_findButton->Unbind(wxEVT_BUTTON, &SearchContactDialogGui::OnFind, this);
    m_startButton->Unbind(wxEVT_BUTTON, &SearchContactDialogGui::OnStartChat, this);
    m_closeButton->Unbind(wxEVT_BUTTON, &SearchContactDialogGui::OnCloseButton, this);
    m_mode->Unbind(wxEVT_COMBOBOX, &SearchContactDialogGui::OnModeSelected, this);
    m_mode->Unbind(wxEVT_COMBOBOX_DROPDOWN, &SearchContactDialogGui::OnModeListOpened, this);
    m_mode->Unbind(wxEVT_COMBOBOX_CLOSEUP, &SearchContactDialogGui::OnModeListClosed, this);
}
