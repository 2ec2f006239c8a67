/*
 * Builds a borderless dialog of 390 by 231 pixels with a preview page above a row of error text
 * and two buttons, and routes the button clicks to virtual handlers. The controls are created
 * before the handlers are bound, because binding dereferences the buttons. The destructor detaches
 * the same handlers while the child windows still exist. The default handlers skip their events,
 * so a derived class gives the buttons their work by overriding them.
 */
#include "dialogs/KorvexMsgDialogGui.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/webview.h>

#include "RoundedCornerButton.h"
#include "dialogs/WebViewLibrary.h"

namespace
{
const wxSize KorvexInitialSize(390, 231);
const wxSize KorvexButtonMinimum(90, 32);
constexpr int KorvexTopSpace = 10;
constexpr int KorvexFrame = 2;
constexpr int KorvexMargin = 10;
constexpr int KorvexBorder = 5;
constexpr int KorvexErrorWidth = 200;
} // namespace

KorvexMsgDialogGui::KorvexMsgDialogGui(wxWindow* parent)
    : BorderlessDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, KorvexInitialSize, wxBORDER_NONE)
{
    BuildLayout();
    Centre();
    BindHandlers();
}

KorvexMsgDialogGui::~KorvexMsgDialogGui()
{
    UnbindHandlers();
}

void KorvexMsgDialogGui::BuildLayout()
{
    auto* mainSizer = new wxBoxSizer(wxVERTICAL);
    mainSizer->AddSpacer(KorvexTopSpace);
    m_innerPanel = new wxPanel(this);
    m_innerPanel->SetBackgroundColour(*wxWHITE);
    // The border is 2 + 10 = 12 pixels on each side; with the spacer above, the panel starts 22
    // pixels below the top edge.
    mainSizer->Add(m_innerPanel, 1, wxEXPAND | wxALL, KorvexFrame + KorvexMargin);

    auto* column = new wxBoxSizer(wxVERTICAL);
    m_preview = WebViewLibrary::NewView(m_innerPanel, WebViewLibrary::BlankPage());
    // A disabled view takes no mouse or keyboard input.
    m_preview->Disable();
    column->Add(m_preview, 1, wxEXPAND | wxALL, KorvexBorder);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddStretchSpacer(1);
    // The fixed width of 200 holds whatever the text: a longer message ends in an ellipsis instead
    // of widening the row.
    m_errorText = new wxStaticText(m_innerPanel, wxID_ANY, wxString(), wxDefaultPosition, wxSize(KorvexErrorWidth, -1),
                                   wxALIGN_RIGHT | wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    row->Add(m_errorText, 0, wxALIGN_CENTRE_VERTICAL | wxALL, KorvexBorder);
    m_backButton = new RoundedCornerButton(m_innerPanel, wxID_ANY, "MyButton", wxDefaultPosition, KorvexButtonMinimum,
                                           wxBORDER_NONE);
    m_backButton->SetMinSize(KorvexButtonMinimum);
    row->Add(m_backButton, 0, wxALL, KorvexBorder);
    m_sendButton = new RoundedCornerButton(m_innerPanel, wxID_ANY, "MyButton", wxDefaultPosition, KorvexButtonMinimum,
                                           wxBORDER_NONE);
    m_sendButton->SetMinSize(KorvexButtonMinimum);
    row->Add(m_sendButton, 0, wxALL, KorvexBorder);
    column->Add(row, 0, wxEXPAND);

    m_innerPanel->SetSizer(column);
    SetSizer(mainSizer);
    Layout();
}

void KorvexMsgDialogGui::BindHandlers()
{
    // Pointers to virtual methods dispatch on the object, so an override receives the click.
    m_backButton->Bind(wxEVT_BUTTON, &KorvexMsgDialogGui::OnBack, this);
    m_sendButton->Bind(wxEVT_BUTTON, &KorvexMsgDialogGui::OnSend, this);
}

void KorvexMsgDialogGui::UnbindHandlers()
{
    m_backButton->Unbind(wxEVT_BUTTON, &KorvexMsgDialogGui::OnBack, this);
    m_sendButton->Unbind(wxEVT_BUTTON, &KorvexMsgDialogGui::OnSend, this);
}
