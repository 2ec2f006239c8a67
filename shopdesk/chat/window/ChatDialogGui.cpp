/*
 * Builds the chat window's widget tree and connects its controls to virtual handlers that a
 * derived window overrides. The constructor sets the size limits, builds the grid from nested
 * sizers and panels, and only then binds the handlers, because binding dereferences the controls
 * made while building. Child widgets belong to their parent windows and sizers to whatever they
 * are attached to, so the raw member pointers own nothing. At the end of construction the no-user
 * panel is the only one of the right column's three panels left visible.
 */
#include "chat/window/ChatDialogGui.h"

#include <wx/bmpbuttn.h>
#include <wx/hyperlink.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/srchctrl.h>
#include <wx/stattext.h>

#include "BitmapToggleButton.h"
#include "CustomComboBox.h"
#include "GroupListBox.h"
#include "MessageHistoryWindow.h"
#include "RoundedCornerButton.h"
#include "chat/info/CloseableButtonGroup.h"

namespace
{
const int GuiSearchHeight = 25;
const int GuiTimeRangeMaxWidth = 80;
const int GuiSearchStripHeight = 2;

}

// The size rule runs in the init-dialog handler, and a resize re-shapes the window, which
// rebinds handlers of this window: a statically bound handler runs after the dynamic table was
// searched, so the table is never changed under that search.
wxBEGIN_EVENT_TABLE(ChatDialogGui, BorderlessDialog)
    EVT_INIT_DIALOG(ChatDialogGui::OnInitDialog)
wxEND_EVENT_TABLE()

ChatDialogGui::ChatDialogGui(wxWindow* parent, const wxString& title)
    : BorderlessDialog(parent, wxID_ANY, title, wxDefaultPosition, wxSize(MinimumWidth, MinimumHeight),
                       wxBORDER_NONE | wxRESIZE_BORDER)
{
    // The same 1024 by 498 serves as initial and as minimum size; wxDefaultSize as the maximum
    // sets no upper limit.
    SetSizeHints(wxSize(MinimumWidth, MinimumHeight), wxDefaultSize);
    BuildGrid();
    ConnectHandlers();
    // This only names the receiver of the ticks; neither timer runs until something starts it.
    m_tipTimer.SetOwner(this);
    m_shakeTimer.SetOwner(this);
    Layout();
    Centre(wxBOTH);
}

ChatDialogGui::~ChatDialogGui() = default;

void ChatDialogGui::BuildGrid()
{
    m_mainSizer = new wxBoxSizer(wxHORIZONTAL);
    // Cells fill row by row, so the order of the Add calls decides the place: items one to five
    // form the title row, six to ten are left column, separator, centre, separator and right
    // column. Leaving out one item, even an empty one, would shift all that follow.
    m_gridSizer = new wxFlexGridSizer(2, 5, 0, 0);
    m_gridSizer->SetFlexibleDirection(wxBOTH);

    // Title row: four empty cells, then the caption above the right column.
    for (int cell = 0; cell < 4; ++cell)
        m_gridSizer->AddSpacer(0);
    m_captionSizer = new wxBoxSizer(wxVERTICAL);
    m_gridSizer->Add(m_captionSizer, 0, wxEXPAND);

    m_leftSizer = new wxBoxSizer(wxVERTICAL);
    m_avatarSizer = new wxBoxSizer(wxVERTICAL);
    m_navigationSizer = new wxBoxSizer(wxVERTICAL);
    m_leftSizer->Add(m_avatarSizer, 0, wxEXPAND);
    m_leftSizer->Add(m_navigationSizer, 1, wxEXPAND);
    m_gridSizer->Add(m_leftSizer, 0, wxEXPAND);
    m_leftSeparatorSizer = new wxBoxSizer(wxVERTICAL);
    m_gridSizer->Add(m_leftSeparatorSizer, 0, wxEXPAND);

    m_centreSizer = new wxBoxSizer(wxVERTICAL);
    m_placeholderPanel = new wxPanel(this, wxID_ANY);
    // A hidden window takes no space in its sizer, so the centre column stays empty until
    // something is shown there.
    m_placeholderPanel->Hide();
    m_centreSizer->Add(m_placeholderPanel, 1, wxEXPAND);
    m_gridSizer->Add(m_centreSizer, 1, wxEXPAND);
    m_rightSeparatorSizer = new wxBoxSizer(wxVERTICAL);
    m_gridSizer->Add(m_rightSeparatorSizer, 0, wxEXPAND);

    m_rightSizer = new wxBoxSizer(wxVERTICAL);
    m_infoPanel = new wxPanel(this, wxID_ANY);
    m_infoPanel->SetMinSize(wxSize(ColumnMinWidth, -1));
    auto* infoSizer = new wxBoxSizer(wxVERTICAL);
    // The parent is the window itself, not m_infoPanel, so hiding the information panel leaves the
    // tabs as they are; they need their own Show() and Hide().
    m_infoTabs = new CloseableButtonGroup(this, wxID_ANY);
    m_infoTabs->Hide();
    // The history panel is a child of m_infoPanel and starts hidden itself, so both must be shown
    // before it appears.
    m_historyPanel = BuildHistoryPanel(m_infoPanel);
    infoSizer->Add(m_historyPanel, 1, wxEXPAND);
    m_infoPanel->SetSizer(infoSizer);
    m_infoPanel->Hide();
    // Three panels share this column with equal proportion. With one shown, it gets the full
    // height; two shown at once would split it in half.
    m_rightSizer->Add(m_infoPanel, 1, wxEXPAND);
    m_phraseArea = BuildPhraseArea();
    m_rightSizer->Add(m_phraseArea, 1, wxEXPAND);
    m_noUserPanel = BuildNoUserPanel();
    m_rightSizer->Add(m_noUserPanel, 1, wxEXPAND);
    m_gridSizer->Add(m_rightSizer, 0, wxEXPAND);

    m_mainSizer->Add(m_gridSizer, 1, wxEXPAND);
    SetSizer(m_mainSizer);
}

// Stacks header, messages, search bar and paging row. Only the message view has proportion 1, so
// it takes the height the other rows leave over.
wxPanel* ChatDialogGui::BuildHistoryPanel(wxWindow* parent)
{
    auto* panel = new wxPanel(parent, wxID_ANY);
    panel->SetMinSize(wxSize(ColumnMinWidth, -1));
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    m_historyHeader = new wxPanel(panel, wxID_ANY);
    auto* header = new wxBoxSizer(wxHORIZONTAL);
    m_historyCount = new wxStaticText(m_historyHeader, wxID_ANY, wxEmptyString);
    header->Add(m_historyCount, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_historyBack = new wxHyperlinkCtrl(m_historyHeader, wxID_ANY, wxString::FromUTF8("返回"), wxEmptyString);
    header->Add(m_historyBack, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_historyHeader->SetSizer(header);
    sizer->Add(m_historyHeader, 0, wxEXPAND);

    m_historyView = new MessageHistoryWindow(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0,
                                             "MessageHistoryWindow");
    sizer->Add(m_historyView, 1, wxEXPAND);
    // The search bar is a sizer without a window of its own, so showing or hiding it has to go
    // through the sizer's items. Its controls are children of the history panel.
    m_searchBarSizer = BuildSearchBar(panel);
    sizer->Add(m_searchBarSizer, 0, wxEXPAND);
    sizer->Add(BuildPagingRow(panel), 0, wxEXPAND);
    panel->SetSizer(sizer);
    panel->Hide();
    return panel;
}

wxBoxSizer* ChatDialogGui::BuildSearchBar(wxWindow* parent)
{
    auto* bar = new wxBoxSizer(wxVERTICAL);
    bar->AddSpacer(GuiSearchStripHeight);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_timeRange = new CustomComboBox(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                     wxCB_READONLY);
    m_timeRange->SetMaxSize(wxSize(GuiTimeRangeMaxWidth, -1));
    row->Add(m_timeRange, 1, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    // wxTE_PROCESS_ENTER is needed for the field to send wxEVT_TEXT_ENTER, which ConnectHandlers()
    // binds to OnSearchEnter().
    m_searchField = new wxSearchCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(-1, GuiSearchHeight),
                                     wxTE_PROCESS_ENTER);
    m_searchField->ShowSearchButton(false);
    m_searchField->ShowCancelButton(true);
    row->Add(m_searchField, 1, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    m_searchButton = new RoundedCornerButton(parent, wxID_ANY, wxString::FromUTF8("查询"), wxDefaultPosition,
                                             wxSize(40, GuiSearchHeight));
    row->Add(m_searchButton, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);
    bar->Add(row, 0, wxEXPAND | wxTOP | wxBOTTOM, 3);
    return bar;
}

wxBoxSizer* ChatDialogGui::BuildPagingRow(wxWindow* parent)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_searchToggle = new BitmapToggleButton(parent, wxID_ANY, wxNullBitmap);
    m_searchToggle->SetToolTip(wxString::FromUTF8("查找聊天记录"));
    row->Add(m_searchToggle, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->AddStretchSpacer();
    // Each slot is taken by reference, so the loop fills the member array from left to right.
    // ConnectHandlers() gives index 0 to the last page and index 3 to the first, so the leftmost
    // button leads to the last page; a change of order must be made in both places.
    for (wxBitmapButton*& button : m_pageButtons)
    {
        button = new wxBitmapButton(parent, wxID_ANY, wxNullBitmap, wxDefaultPosition, wxDefaultSize,
                                    wxBORDER_NONE);
        row->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    }
    return row;
}

wxPanel* ChatDialogGui::BuildPhraseArea()
{
    // The window puts its shortcut-phrase panel in here.
    auto* panel = new wxPanel(this, wxID_ANY);
    panel->SetSizer(new wxBoxSizer(wxVERTICAL));
    panel->Hide();
    return panel;
}

wxPanel* ChatDialogGui::BuildNoUserPanel()
{
    auto* panel = new wxPanel(this, wxID_ANY);
    panel->SetMinSize(wxSize(ColumnMinWidth, -1));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Equal stretches above and below the text keep it vertically centred at any panel height.
    sizer->AddStretchSpacer();
    sizer->Add(new wxStaticText(panel, wxID_ANY, wxString::FromUTF8("——没有用户接入——")), 0, wxALIGN_CENTER_HORIZONTAL);
    sizer->AddStretchSpacer();
    panel->SetSizer(sizer);
    return panel;
}

void ChatDialogGui::ConnectHandlers()
{
    // The pointers name virtual methods, so each event reaches the derived window's override where
    // there is one.
    Bind(wxEVT_CLOSE_WINDOW, &ChatDialogGui::OnCloseWindow, this);
    // wxWidgets opens the link in a browser when this event goes unhandled, so an override must
    // not call Skip().
    m_historyBack->Bind(wxEVT_HYPERLINK, &ChatDialogGui::OnHistoryBack, this);
    m_searchField->Bind(wxEVT_TEXT, &ChatDialogGui::OnSearchText, this);
    m_searchField->Bind(wxEVT_TEXT_ENTER, &ChatDialogGui::OnSearchEnter, this);
    m_searchButton->Bind(wxEVT_BUTTON, &ChatDialogGui::OnSearchButton, this);
    m_pageButtons[0]->Bind(wxEVT_BUTTON, &ChatDialogGui::OnLastPage, this);
    m_pageButtons[1]->Bind(wxEVT_BUTTON, &ChatDialogGui::OnNextPage, this);
    m_pageButtons[2]->Bind(wxEVT_BUTTON, &ChatDialogGui::OnPreviousPage, this);
    m_pageButtons[3]->Bind(wxEVT_BUTTON, &ChatDialogGui::OnFirstPage, this);
    // No timer id is given, so ticks of every timer owned by this window arrive here, and
    // OnTimer() must tell them apart by the event's timer.
    Bind(wxEVT_TIMER, &ChatDialogGui::OnTimer, this);
}
