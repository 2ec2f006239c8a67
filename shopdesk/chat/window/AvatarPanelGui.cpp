/*
 * Builds the header's controls and sizers and connects their events to virtual handlers.
 * Everything sits on m_inner, which fills the panel: a top row with the avatar beside the name and
 * signature rows, and a bottom row with the search field and the add-contact button. The
 * constructor binds the handlers last, and the destructor removes the same bindings.
 */
#include "chat/window/AvatarPanelGui.h"

#include <wx/bmpbuttn.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "CustomSearchCtrl.h"

namespace
{
const int AvatarGuiSignatureLimit = 200;
}

AvatarPanelGui::AvatarPanelGui(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxPanel(parent, id, pos, size, style)
{

    m_inner = new wxPanel(this, wxID_ANY);
    m_avatar = new wxStaticBitmap(m_inner, wxID_ANY, wxNullBitmap);
    m_statusButton = new wxBitmapButton(m_inner, wxID_ANY, wxNullBitmap, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    m_statusButton->SetToolTip(wxString::FromUTF8("切换状态"));
    // A name too long for its row ends in an ellipsis instead of pushing the layout wider.
    m_nameLabel = new wxStaticText(m_inner, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxST_ELLIPSIZE_END);
    m_signatureLabel = new wxStaticText(m_inner, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxST_ELLIPSIZE_END);
    // wxTE_PROCESS_ENTER keeps Enter from being used for dialog navigation, so that
    // OnSignatureChar gets to see it.
    m_signatureEdit = new wxTextCtrl(m_inner, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    m_signatureEdit->SetMaxLength(AvatarGuiSignatureLimit);
    // The label and the edit take turns: one is hidden while the other shows.
    m_signatureEdit->Hide();
    m_searchField = new CustomSearchCtrl(m_inner, wxID_ANY);
    m_addContactButton = new wxBitmapButton(m_inner, wxID_ANY, wxNullBitmap, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    m_addContactButton->SetToolTip(wxString::FromUTF8("添加联系人"));

    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    nameRow->AddSpacer(2);
    nameRow->Add(m_statusButton, 0, wxALIGN_CENTER_VERTICAL);
    nameRow->AddSpacer(2);
    nameRow->Add(m_nameLabel, 1, wxALIGN_CENTER_VERTICAL);
    nameRow->AddSpacer(2);
    auto* signatureRow = new wxBoxSizer(wxHORIZONTAL);
    signatureRow->AddSpacer(2);
    // Both have proportion 1, and a sizer gives hidden items no room, so whichever is shown fills
    // the row between the spacers.
    signatureRow->Add(m_signatureLabel, 1, wxALIGN_CENTER_VERTICAL);
    signatureRow->Add(m_signatureEdit, 1, wxALIGN_CENTER_VERTICAL);
    signatureRow->AddSpacer(2);
    auto* texts = new wxBoxSizer(wxVERTICAL);
    texts->AddSpacer(5);
    texts->Add(nameRow, 0, wxEXPAND);
    texts->Add(signatureRow, 0, wxEXPAND);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->AddSpacer(5);
    top->Add(m_avatar, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(texts, 1, wxEXPAND);
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->AddSpacer(3);
    bottom->Add(m_searchField, 1, wxALIGN_CENTER_VERTICAL);
    bottom->AddSpacer(3);
    bottom->Add(m_addContactButton, 0, wxALIGN_CENTER_VERTICAL);
    bottom->AddSpacer(3);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(top, 0, wxEXPAND | wxBOTTOM, 6);
    column->Add(bottom, 0, wxEXPAND | wxBOTTOM, 6);
    m_inner->SetSizer(column);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_inner, 1, wxEXPAND);
    SetSizer(sizer);

    // This has to follow the creation of all children, since it uses their pointers.
    BindHandlers();
}

// The handlers are virtual, so a binding made here reaches the override in a derived class. The
// name label shares the avatar's handler. The search field gets no binding here, although
// OnSearchText is declared; AvatarPanel binds it.
void AvatarPanelGui::BindHandlers()
{
    m_avatar->Bind(wxEVT_LEFT_DOWN, &AvatarPanelGui::OnAvatarLeftDown, this);
    m_nameLabel->Bind(wxEVT_LEFT_DOWN, &AvatarPanelGui::OnAvatarLeftDown, this);
    m_statusButton->Bind(wxEVT_BUTTON, &AvatarPanelGui::OnStatusButtonClick, this);
    m_signatureLabel->Bind(wxEVT_LEFT_DOWN, &AvatarPanelGui::OnSignatureLeftDown, this);
    m_signatureEdit->Bind(wxEVT_CHAR, &AvatarPanelGui::OnSignatureChar, this);
    m_signatureEdit->Bind(wxEVT_KILL_FOCUS, &AvatarPanelGui::OnSignatureKillFocus, this);
    m_addContactButton->Bind(wxEVT_BUTTON, &AvatarPanelGui::OnAddContactClick, this);
}

// Unbind finds a binding only by the same event, method and object, so each line mirrors one in
// BindHandlers and both lists have to change together.
AvatarPanelGui::~AvatarPanelGui()
{
    // The children outlive this part of the panel: none of their events may reach it.
    m_avatar->Unbind(wxEVT_LEFT_DOWN, &AvatarPanelGui::OnAvatarLeftDown, this);
    m_nameLabel->Unbind(wxEVT_LEFT_DOWN, &AvatarPanelGui::OnAvatarLeftDown, this);
    m_statusButton->Unbind(wxEVT_BUTTON, &AvatarPanelGui::OnStatusButtonClick, this);
    m_signatureLabel->Unbind(wxEVT_LEFT_DOWN, &AvatarPanelGui::OnSignatureLeftDown, this);
    m_signatureEdit->Unbind(wxEVT_CHAR, &AvatarPanelGui::OnSignatureChar, this);
    m_signatureEdit->Unbind(wxEVT_KILL_FOCUS, &AvatarPanelGui::OnSignatureKillFocus, this);
    m_addContactButton->Unbind(wxEVT_BUTTON, &AvatarPanelGui::OnAddContactClick, this);
}
