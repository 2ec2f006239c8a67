/*
 * Builds the message box's window tree and connects its events to virtual handlers that a derived
 * class overrides. The constructor lays out first, since binding needs the panel and the buttons,
 * and the destructor takes the bindings off again. The text and both buttons start hidden and the
 * page view does not exist yet, so a derived class shows just what its message needs.
 */
#include "dialogs/UserTipDialogGui.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/webview.h>

#include "RoundedCornerButton.h"
#include "ThemeProvider.h"
#include "dialogs/DialogLook.h"
#include "dialogs/WebViewLibrary.h"

namespace
{
constexpr int TipFrameWidth = 2;
constexpr int TipTextBorder = 5;
constexpr int TipButtonGap = 50;
// Where the page goes in the content column: after the spacer and the plain text.
constexpr size_t TipMessageViewSlot = 2;
const wxSize TipButtonMinimum(90, 32);

// Mouse events do not climb from a child to its parent as command events do, so each kind has to
// be bound on the body panel itself.
const wxEventType TipBodyMouseEvents[] = {
    wxEVT_LEFT_DOWN,   wxEVT_LEFT_UP,   wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP,
    wxEVT_MIDDLE_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_RIGHT_DCLICK, wxEVT_MOTION,
    wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW, wxEVT_MOUSEWHEEL};
} // namespace

UserTipDialogGui::UserTipDialogGui(wxWindow* parent, const wxSize& size)
    : BorderlessDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, size, wxBORDER_NONE),
      m_messageView(nullptr)
{
    BuildLayout();
    m_hideTimer.SetOwner(this);
    Centre();
    BindHandlers();
}

UserTipDialogGui::~UserTipDialogGui()
{
    // The derived part is already gone here, but the panel and buttons still live: wxWidgets
    // deletes the children later, and their last events must not reach this object.
    UnbindHandlers();
}

void UserTipDialogGui::BuildLayout()
{
    auto* mainSizer = new wxBoxSizer(wxVERTICAL);
    m_bodyPanel = new wxPanel(this);
    m_bodyPanel->SetBackgroundColour(*wxWHITE);
    mainSizer->Add(m_bodyPanel, 1, wxEXPAND | wxALL, TipFrameWidth);

    auto* body = new wxBoxSizer(wxVERTICAL);
    m_contentColumn = new wxBoxSizer(wxVERTICAL);
    m_contentColumn->AddStretchSpacer(1);
    m_plainText = new wxStaticText(m_bodyPanel, wxID_ANY, "MyLabel", wxDefaultPosition, wxDefaultSize,
                                   wxALIGN_CENTRE_HORIZONTAL);
    m_plainText->Hide();
    m_contentColumn->Add(m_plainText, 1, wxALIGN_CENTRE_HORIZONTAL | wxALL, TipTextBorder);
    // Content and button row share the height 2 to 1 after the separator's single pixel: of 235
    // pixels the content gets about 157 and the row 78, if the minimum sizes allow it.
    body->Add(m_contentColumn, 2, wxEXPAND);

    m_separator = new wxPanel(m_bodyPanel, wxID_ANY, wxDefaultPosition, wxSize(-1, 1));
    m_separator->SetBackgroundColour(ThemeProvider::Instance()->GetColor(ThemeColour::LineGrey));
    m_separator->SetMaxSize(wxSize(-1, 1));
    body->Add(m_separator, 0, wxEXPAND);

    m_buttonRow = new wxBoxSizer(wxHORIZONTAL);
    m_buttonRow->AddStretchSpacer(1);
    // The gap after the first button stays even when the second is hidden, and this spacer
    // balances it. In a row 466 wide, 50 + 90 + 50 leaves 138 on each side, so the button's centre
    // falls at 138 + 50 + 45 = 233, the middle. With two buttons it is hidden, and the pair is
    // centred with the gap between.
    m_leadSpacer = m_buttonRow->AddSpacer(TipButtonGap);
    m_leadSpacer->Show(false);
    m_firstButton = new RoundedCornerButton(m_bodyPanel, wxID_ANY, "MyButton", wxDefaultPosition, TipButtonMinimum,
                                            wxBORDER_NONE);
    m_firstButton->SetMinSize(TipButtonMinimum);
    m_firstButton->Hide();
    m_buttonRow->Add(m_firstButton, 0, wxALIGN_CENTRE_VERTICAL);
    m_buttonRow->AddSpacer(TipButtonGap);
    m_secondButton = new RoundedCornerButton(m_bodyPanel, wxID_ANY, "MyButton", wxDefaultPosition, TipButtonMinimum,
                                             wxBORDER_NONE);
    m_secondButton->SetMinSize(TipButtonMinimum);
    m_secondButton->Hide();
    m_buttonRow->Add(m_secondButton, 0, wxALIGN_CENTRE_VERTICAL);
    m_buttonRow->AddStretchSpacer(1);
    body->Add(m_buttonRow, 1, wxEXPAND);

    m_bodyPanel->SetSizer(body);
    SetSizer(mainSizer);
    Layout();
}

void UserTipDialogGui::CreateMessageView()
{
    // A second call keeps the existing view, so later messages reuse it.
    if (m_messageView)
        return;
    m_messageView = WebViewLibrary::NewView(m_bodyPanel, WebViewLibrary::BlankPage());
    m_messageView->Hide();
    // The slot counts the items BuildLayout added: spacer 0, text 1. An item put before them there
    // must raise it. With the text hidden, the spacer and the view share the column 1 to 3.
    m_contentColumn->Insert(TipMessageViewSlot, m_messageView, 3, wxEXPAND | wxALL, TipTextBorder);
}

void UserTipDialogGui::BindHandlers()
{
    // A pointer to a virtual method calls the override, so derived classes need no bindings of
    // their own for these events.
    Bind(wxEVT_CLOSE_WINDOW, &UserTipDialogGui::OnClose, this);
    Bind(wxEVT_INIT_DIALOG, &UserTipDialogGui::OnInitDialog, this);
    for (wxEventType type : TipBodyMouseEvents)
        m_bodyPanel->Bind(wxEventTypeTag<wxMouseEvent>(type), &UserTipDialogGui::ForwardBodyMouse, this);
    m_firstButton->Bind(wxEVT_BUTTON, &UserTipDialogGui::OnFirstButtonClick, this);
    m_secondButton->Bind(wxEVT_BUTTON, &UserTipDialogGui::OnSecondButtonClick, this);
    Bind(wxEVT_TIMER, &UserTipDialogGui::OnTimer, this);
}

void UserTipDialogGui::UnbindHandlers()
{
    Unbind(wxEVT_CLOSE_WINDOW, &UserTipDialogGui::OnClose, this);
    Unbind(wxEVT_INIT_DIALOG, &UserTipDialogGui::OnInitDialog, this);
    // Mirrors BindHandlers: an event added to one has to be added to the other.
    for (wxEventType type : TipBodyMouseEvents)
        m_bodyPanel->Unbind(wxEventTypeTag<wxMouseEvent>(type), &UserTipDialogGui::ForwardBodyMouse, this);
    m_firstButton->Unbind(wxEVT_BUTTON, &UserTipDialogGui::OnFirstButtonClick, this);
    m_secondButton->Unbind(wxEVT_BUTTON, &UserTipDialogGui::OnSecondButtonClick, this);
    Unbind(wxEVT_TIMER, &UserTipDialogGui::OnTimer, this);
}
