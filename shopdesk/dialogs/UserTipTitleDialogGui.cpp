/*
 * Builds the widgets of the titled message box and routes its events to virtual handlers. The
 * constructor lays the window out first, because binding needs the two buttons the layout creates,
 * and the destructor takes the same bindings off again. Handlers are bound through this class's
 * member pointers, so a derived class's overrides get the events by virtual dispatch. The message,
 * the list and both buttons start hidden; callers fill and show what they need.
 */
#include "dialogs/UserTipTitleDialogGui.h"

#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "RoundedCornerButton.h"
#include "ThemeProvider.h"
#include "VHeightListBox.h"
#include "dialogs/DialogLook.h"

namespace
{
constexpr int TitledTitleAreaHeight = 50;
constexpr int TitledBorder = 5;
const wxSize TitledButtonMinimum(90, 32);
} // namespace

UserTipTitleDialogGui::UserTipTitleDialogGui(wxWindow* parent, const wxSize& size)
    : BorderlessDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, size, wxBORDER_NONE)
{
    BuildLayout();
    // Both timers report to this window, so the one OnTimer binding gets the ticks of both and a
    // handler has to tell them apart by the event's timer.
    m_dotTimer.SetOwner(this);
    m_hideTimer.SetOwner(this);
    Centre();
    BindHandlers();
}

UserTipTitleDialogGui::~UserTipTitleDialogGui()
{
    // The buttons still exist here: wxWidgets destroys child windows in the base window's
    // destructor, which runs after this body.
    UnbindHandlers();
}

void UserTipTitleDialogGui::BuildLayout()
{
    auto* mainSizer = new wxBoxSizer(wxVERTICAL);
    m_titleRow = new wxBoxSizer(wxHORIZONTAL);
    auto* titleColumn = new wxBoxSizer(wxVERTICAL);
    // The spacer gives the title row its height even with an empty caption row; the column's
    // proportion of 1 pushes the caption row to the right edge.
    titleColumn->AddSpacer(TitledTitleAreaHeight);
    m_titleRow->Add(titleColumn, 1, wxEXPAND);
    m_captionRow = new wxBoxSizer(wxHORIZONTAL);
    m_titleRow->Add(m_captionRow, 0, wxALIGN_TOP);
    mainSizer->Add(m_titleRow, 0, wxEXPAND);

    m_outerPanel = new wxPanel(this);
    m_outerPanel->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    auto* outer = new wxBoxSizer(wxVERTICAL);
    m_bodyPanel = new wxPanel(m_outerPanel);
    outer->Add(m_bodyPanel, 1, wxEXPAND);
    m_outerPanel->SetSizer(outer);
    mainSizer->Add(m_outerPanel, 1, wxEXPAND);

    auto* body = new wxBoxSizer(wxVERTICAL);
    m_topSeparator = AddSeparator(body);
    auto* content = new wxBoxSizer(wxVERTICAL);
    m_plainText = new wxStaticText(m_bodyPanel, wxID_ANY, "MyLabel", wxDefaultPosition, wxDefaultSize,
                                   wxALIGN_CENTRE_HORIZONTAL);
    m_plainText->Hide();
    // A row of its own centres the message vertically and takes no room while it is hidden.
    auto* messageRow = new wxBoxSizer(wxHORIZONTAL);
    messageRow->Add(m_plainText, 0, wxALIGN_CENTRE_VERTICAL | wxALL, TitledBorder);
    content->Add(messageRow, 1, wxALIGN_CENTRE_HORIZONTAL);
    m_list = new VHeightListBox(m_bodyPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxHSCROLL);
    // Shown once it has lines: an empty list would take half the message's room.
    m_list->Hide();
    content->Add(m_list, 1, wxEXPAND);
    // Content and button row share the height left by the separators 2 to 1: of 300 free pixels
    // they get 200 and 100. The button row's stretch spacers count as shown, so it keeps its share
    // while both buttons are hidden.
    body->Add(content, 2, wxEXPAND);
    m_bottomSeparator = AddSeparator(body);

    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    // Equal stretch on both sides keeps the visible buttons centred, whether one or two are shown.
    buttonRow->AddStretchSpacer(1);
    m_firstButton = new RoundedCornerButton(m_bodyPanel, wxID_ANY, "MyButton", wxDefaultPosition,
                                            TitledButtonMinimum, wxBORDER_NONE);
    m_firstButton->SetMinSize(TitledButtonMinimum);
    m_firstButton->Hide();
    buttonRow->Add(m_firstButton, 0, wxALIGN_CENTRE_VERTICAL | wxALL, TitledBorder);
    m_secondButton = new RoundedCornerButton(m_bodyPanel, wxID_ANY, "MyButton", wxDefaultPosition,
                                             TitledButtonMinimum, wxBORDER_NONE);
    m_secondButton->SetMinSize(TitledButtonMinimum);
    m_secondButton->Hide();
    buttonRow->Add(m_secondButton, 0, wxALIGN_CENTRE_VERTICAL | wxALL, TitledBorder);
    buttonRow->AddStretchSpacer(1);
    body->Add(buttonRow, 1, wxEXPAND);

    m_bodyPanel->SetSizer(body);
    SetSizer(mainSizer);
    Layout();
}

wxPanel* UserTipTitleDialogGui::AddSeparator(wxBoxSizer* sizer)
{
    auto* line = new wxPanel(m_bodyPanel, wxID_ANY, wxDefaultPosition, wxSize(-1, 1));
    line->SetBackgroundColour(ThemeProvider::Instance()->GetColor(ThemeColour::LineGrey));
    // The -1 leaves the width free for wxEXPAND, while the height stays at one pixel.
    line->SetMaxSize(wxSize(-1, 1));
    sizer->Add(line, 0, wxEXPAND);
    return line;
}

// The handlers' default bodies skip the event, so an event nobody overrides still reaches
// wxWidgets' own close and dialog initialisation code. An override that does not skip ends the
// handling there.
void UserTipTitleDialogGui::BindHandlers()
{
    Bind(wxEVT_CLOSE_WINDOW, &UserTipTitleDialogGui::OnClose, this);
    Bind(wxEVT_INIT_DIALOG, &UserTipTitleDialogGui::OnInitDialog, this);
    m_firstButton->Bind(wxEVT_BUTTON, &UserTipTitleDialogGui::OnFirstButtonClick, this);
    m_secondButton->Bind(wxEVT_BUTTON, &UserTipTitleDialogGui::OnSecondButtonClick, this);
    Bind(wxEVT_TIMER, &UserTipTitleDialogGui::OnTimer, this);
}

// Unbind finds a binding only by the same event type, method and object, so this list must change
// together with BindHandlers.
void UserTipTitleDialogGui::UnbindHandlers()
{
    Unbind(wxEVT_CLOSE_WINDOW, &UserTipTitleDialogGui::OnClose, this);
    Unbind(wxEVT_INIT_DIALOG, &UserTipTitleDialogGui::OnInitDialog, this);
    m_firstButton->Unbind(wxEVT_BUTTON, &UserTipTitleDialogGui::OnFirstButtonClick, this);
    m_secondButton->Unbind(wxEVT_BUTTON, &UserTipTitleDialogGui::OnSecondButtonClick, this);
    Unbind(wxEVT_TIMER, &UserTipTitleDialogGui::OnTimer, this);
}
