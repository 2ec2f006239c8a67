/*
 * Lays out the panel in the constructor and ties its buttons to the virtual click handlers. The
 * Build methods append to `m_innerSizer` as they run, so the order of the calls is the order on
 * screen from top to bottom. The lists share one column, and a hidden one takes no room, so a list
 * is chosen by showing it, hiding the others and laying out again. The status row and the bottom
 * row both offer sync and new, and each pair leads to the same handler.
 */
#include "phrases/ShortcutPhrasePanelGui.h"

#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "EqualSizeButtonGroup.h"
#include "GroupListBox.h"
#include "RoundedCornerButton.h"
#include "ThemeProvider.h"

namespace
{
constexpr int PanelInnerMinWidth = 330;
constexpr int PanelGap = 5;
constexpr int PanelStatusWidth = 80;
constexpr int PanelTabsMaxWidth = 200;
} // namespace

ShortcutPhrasePanelGui::ShortcutPhrasePanelGui(wxWindow* parent, const wxSize& size)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, size, wxTAB_TRAVERSAL)
{
    SetBackgroundColour(*wxWHITE);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    m_innerPanel = new wxPanel(this);
    m_innerPanel->SetBackgroundColour(*wxWHITE);
    m_innerPanel->SetMinSize(wxSize(PanelInnerMinWidth, -1));
    outer->Add(m_innerPanel, 1, wxEXPAND | wxALL, 1);
    // The inner panel and this sizer must exist before the first Build call: the controls take the
    // one as parent, and the rows are added to the other.
    m_innerSizer = new wxBoxSizer(wxVERTICAL);
    BuildTopRow();
    BuildSeparator();
    m_teamList = BuildList(m_teamBox);
    m_teamList->Hide();
    m_personalList = BuildList(m_personalBox);
    m_importList = BuildList(m_importBox);
    m_importList->Hide();
    BuildBottomRow();
    m_innerPanel->SetSizer(m_innerSizer);
    SetSizer(outer);
    Layout();
    // Comes last because it uses the six button pointers, which are set only once the top and
    // bottom rows are built.
    ConnectButtons();
}

ShortcutPhrasePanelGui::~ShortcutPhrasePanelGui()
{
    DisconnectButtons();
}

void ShortcutPhrasePanelGui::BuildTopRow()
{
    m_topRow = new wxBoxSizer(wxHORIZONTAL);
    m_tabs = new EqualSizeButtonGroup(m_innerPanel, wxID_ANY);
    m_tabs->SetMaxSize(wxSize(PanelTabsMaxWidth, -1));
    m_tabs->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_MENU));
    // Shares of 5 and 10 split the row one to two: 330 pixels give the tabs 110 and the status row
    // 220, unless one of them needs more. The tabs' share passes their maximum of 200 only in a
    // row wider than 600.
    m_topRow->Add(m_tabs, 5, wxEXPAND);

    m_statusRow = new wxBoxSizer(wxHORIZONTAL);
    m_statusRow->AddStretchSpacer(1);
    // Without auto-resizing the label keeps its 80 pixels whatever text it gets, so a new text
    // does not push the buttons about, and right alignment has a width to work in.
    m_statusText = new wxStaticText(m_innerPanel, wxID_ANY, wxString(), wxDefaultPosition,
                                    wxSize(PanelStatusWidth, -1), wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    m_statusText->SetMinSize(wxSize(PanelStatusWidth, -1));
    m_statusText->SetForegroundColour(ThemeProvider::Instance()->GetColor(ThemeColour::StatusRed));
    m_statusRow->Add(m_statusText, 0, wxALIGN_CENTRE_VERTICAL | wxALL, PanelGap);
    m_statusSyncButton = new RoundedCornerButton(m_innerPanel, wxID_ANY, wxString::FromUTF8("同步"));
    m_statusRow->Add(m_statusSyncButton, 0, wxALL, PanelGap);
    m_statusNewButton = new RoundedCornerButton(m_innerPanel, wxID_ANY, wxString::FromUTF8("新建"),
                                                wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    m_statusNewButton->Hide();
    m_statusRow->Add(m_statusNewButton, 0, wxALL, PanelGap);
    m_topRow->Add(m_statusRow, 10, wxEXPAND);
    m_innerSizer->Add(m_topRow, 0, wxEXPAND);
}

void ShortcutPhrasePanelGui::BuildSeparator()
{
    // A bare panel serves as the line: minimum and maximum height are both 1, while -1 leaves the
    // width to the sizer.
    auto* line = new wxPanel(m_innerPanel);
    line->SetBackgroundColour(ThemeProvider::Instance()->GetColor(ThemeColour::LineGrey));
    line->SetMinSize(wxSize(-1, 1));
    line->SetMaxSize(wxSize(-1, 1));
    m_innerSizer->Add(line, 0, wxEXPAND);
    m_innerSizer->AddSpacer(PanelGap);
}

// Sets the caller's box member through the reference and returns the list inside it. The box
// belongs to `m_innerSizer` and the list to the inner panel, so neither is deleted by hand.
GroupListBox* ShortcutPhrasePanelGui::BuildList(wxBoxSizer*& box)
{
    box = new wxBoxSizer(wxVERTICAL);
    auto* list = new GroupListBox(m_innerPanel, wxID_ANY);
    box->Add(list, 1, wxEXPAND);
    m_innerSizer->Add(box, 1, wxEXPAND);
    return list;
}

// Adds to `m_bottomRow`, which must already exist; buttons stand from left to right in the order
// of the calls.
RoundedCornerButton* ShortcutPhrasePanelGui::BottomButton(const char* label)
{
    auto* button = new RoundedCornerButton(m_innerPanel, wxID_ANY, wxString::FromUTF8(label), wxDefaultPosition,
                                           wxDefaultSize, wxBORDER_NONE);
    m_bottomRow->Add(button, 0, wxALL, PanelGap);
    return button;
}

void ShortcutPhrasePanelGui::BuildBottomRow()
{
    m_bottomRow = new wxBoxSizer(wxHORIZONTAL);
    m_bottomRow->AddStretchSpacer(1);
    m_exportButton = BottomButton("导出");
    m_importButton = BottomButton("导入");
    m_syncButton = BottomButton("同步");
    m_newButton = BottomButton("+新建");
    m_innerSizer->Add(m_bottomRow, 0, wxEXPAND);
}

// The handlers are virtual, so a pointer to the base method still runs the derived override when
// the click comes.
void ShortcutPhrasePanelGui::ConnectButtons()
{
    m_statusSyncButton->Bind(wxEVT_BUTTON, &ShortcutPhrasePanelGui::OnSyncClick, this);
    m_syncButton->Bind(wxEVT_BUTTON, &ShortcutPhrasePanelGui::OnSyncClick, this);
    m_statusNewButton->Bind(wxEVT_BUTTON, &ShortcutPhrasePanelGui::OnNewPhraseClick, this);
    m_newButton->Bind(wxEVT_BUTTON, &ShortcutPhrasePanelGui::OnNewPhraseClick, this);
    m_exportButton->Bind(wxEVT_BUTTON, &ShortcutPhrasePanelGui::OnExportClick, this);
    m_importButton->Bind(wxEVT_BUTTON, &ShortcutPhrasePanelGui::OnImportClick, this);
}

// Unbind finds a handler by the same event, method and object that Bind was given, so a button
// added to `ConnectButtons` needs its matching line here.
void ShortcutPhrasePanelGui::DisconnectButtons()
{
    m_statusSyncButton->Unbind(wxEVT_BUTTON, &ShortcutPhrasePanelGui::OnSyncClick, this);
    m_syncButton->Unbind(wxEVT_BUTTON, &ShortcutPhrasePanelGui::OnSyncClick, this);
    m_statusNewButton->Unbind(wxEVT_BUTTON, &ShortcutPhrasePanelGui::OnNewPhraseClick, this);
    m_newButton->Unbind(wxEVT_BUTTON, &ShortcutPhrasePanelGui::OnNewPhraseClick, this);
    m_exportButton->Unbind(wxEVT_BUTTON, &ShortcutPhrasePanelGui::OnExportClick, this);
    m_importButton->Unbind(wxEVT_BUTTON, &ShortcutPhrasePanelGui::OnImportClick, this);
}
