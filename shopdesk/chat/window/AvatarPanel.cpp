/*
 * Gives the header's controls their behaviour. The constructor fills the icon map, dresses the
 * controls and wires the search field; after that, bus commands arrive through Update, which
 * redraws the presence icon or the own name and signature from the current user. The signature
 * moves between a label and an edit: EditSignature swaps the two and calls SendSignature when the
 * text changed. Enter, Escape, lost focus and a press on the avatar or name all end the editing
 * through it. Search input and the add-contact button are passed on to owner_, and dropped while
 * it is null.
 */
#include "chat/window/AvatarPanel.h"

#include <wx/bmpbuttn.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "CustomSearchCtrl.h"
#include "ThemeProvider.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "UserStatus.h"
#include "bus/ChatCommand.h"
#include "bus/UiCommand.h"
#include "bus/UserPayload.h"
#include "chat/model/IChatWindowLink.h"
#include "delegates/HttpUiDelegate.h"
#include "delegates/MainUi.h"
#include "delegates/XmppUiDelegate.h"
#include "protocol/GuiMsgTypes.h"
#include "protocol/UpdateSignatureResult.h"
#include "widgets/PresenceStatusWindow.h"

namespace
{
const int AvatarSide = 40;

std::shared_ptr<UserInfo> AvatarOwnUser()
{
    return UserManager::Instance()->GetCurrentUser();
}
}

const wxString AvatarPanel::SignatureHint = wxString::FromUTF8("点击设置个性签名");

AvatarPanel::AvatarPanel(wxWindow* parent) : AvatarPanelGui(parent)
{
    if (parent)
        SetBackgroundColour(parent->GetBackgroundColour());
    m_inner->SetBackgroundColour(GetBackgroundColour());
    // The icons come before SetUpControls, which ends in ShowOwnStatus and picks one of them.
    FillStatusIcons(true);
    SetUpControls();
    SetUpSearchField();
    Layout();
}

AvatarPanel::~AvatarPanel()
{
    // The search field's entry outlives this part of the panel: its events must not reach it.
    m_searchField->Unbind(wxEVT_TEXT, &AvatarPanel::OnSearchText, this);
    for (wxTextCtrl* text : searchTexts_)
    {
        text->Unbind(wxEVT_SET_FOCUS, &AvatarPanel::OnSearchSetFocus, this);
    }
}

void AvatarPanel::SetUpControls()
{
    ThemeProvider* theme = ThemeProvider::Instance();
    const wxBitmap avatar = theme->GetBitmap(ThemeBitmap::AvatarMerchant);
    if (avatar.IsOk())
        m_avatar->SetBitmap(theme->GetBitmapBundle(theme->GetResizedBitmap(avatar, wxSize(AvatarSide, AvatarSide))));
    m_statusButton->SetBackgroundColour(GetBackgroundColour());
    m_nameLabel->SetFont(theme->GetFont(ThemeFont::ProfileName));
    m_nameLabel->SetForegroundColour(*wxWHITE);
    m_addContactButton->SetBackgroundColour(GetBackgroundColour());
    m_addContactButton->SetBitmapLabel(theme->GetBitmap(ThemeBitmap::AddContactNormal));
    m_addContactButton->SetBitmapPosition(wxLEFT);
    m_addContactButton->SetBitmapCurrent(theme->GetBitmap(ThemeBitmap::AddContactHover));
    m_addContactButton->SetBitmapFocus(theme->GetBitmap(ThemeBitmap::AddContactFocus));
    m_addContactButton->SetBitmapPressed(theme->GetBitmap(ThemeBitmap::AddContactPressed));
    m_addContactButton->SetBitmapDisabled(theme->GetBitmap(ThemeBitmap::AddContactDisabled));
    m_signatureLabel->SetFont(theme->GetFont(ThemeFont::Text));
    m_signatureLabel->SetForegroundColour(theme->GetColor(ThemeColour::White));
    m_signatureLabel->SetLabel(SignatureHint);
    // The label is at least as tall as the edit, so the row keeps its height when one replaces the
    // other. The -1 leaves the width free.
    m_signatureLabel->SetMinSize(wxSize(-1, m_signatureEdit->GetBestSize().GetHeight()));
    m_signatureEdit->SetHint(SignatureHint);
    ShowOwnStatus();
}

void AvatarPanel::SetUpSearchField()
{
    ThemeProvider* theme = ThemeProvider::Instance();
    // One white rounded field on the header's red: its two rounded ends, the magnifier and the
    // entry share the white, the text is dark.
    m_searchField->SetLeftShaped(theme->GetBitmap(ThemeBitmap::SearchFieldLeft));
    m_searchField->SetSearchBitmap(theme->GetBitmap(ThemeBitmap::SearchFieldButton));
    m_searchField->SetRightShaped(theme->GetBitmap(ThemeBitmap::SearchFieldRight));
    m_searchField->SetBackgroundColour(GetBackgroundColour());
    m_searchField->SetTextForegroundColour(theme->GetColor(ThemeColour::PrimaryText), true);
    m_searchField->SetTextBackgroundColour(*wxWHITE);
    m_searchField->SetHint(wxString::FromUTF8("点击搜索联系人"));
    // The base class binds nothing on the search field, so this class does it and undoes it in its
    // destructor.
    m_searchField->Bind(wxEVT_TEXT, &AvatarPanel::OnSearchText, this);
    // A copy of the child list serves as the queue, so taking entries off leaves the field's own
    // list alone. Each window's children join at the end, which walks the tree level by level.
    wxWindowList pending(m_searchField->GetChildren());
    // The inner entry may sit inside a frame panel: every text control below counts.
    while (!pending.empty())
    {
        wxWindow* child = pending.front();
        pending.pop_front();
        for (wxWindow* grandchild : child->GetChildren())
            pending.push_back(grandchild);
        if (auto* text = dynamic_cast<wxTextCtrl*>(child))
        {
            text->Bind(wxEVT_SET_FOCUS, &AvatarPanel::OnSearchSetFocus, this);
            searchTexts_.push_back(text);
            // With several text controls the last one visited stays here. All of them are bound,
            // but OnSearchSetFocus reports only for this one.
            searchText_ = text;
        }
    }
}

// Maps the own XMPP show value, 0 to 6, to the icon of the status button. All seven start as
// offline and a connection replaces only 4 to 6, so 0 to 3 look offline even while connected.
// Callers run ShowOwnStatus afterwards, since the button keeps its old bitmap until then.
void AvatarPanel::FillStatusIcons(bool connected)
{
    ThemeProvider* theme = ThemeProvider::Instance();
    const wxBitmap offline = theme->GetBitmap(ThemeBitmap::Offline);
    for (int show = 0; show <= 6; ++show)
        statusIcons_[show] = offline;
    if (!connected)
        return;
    statusIcons_[4] = theme->GetBitmap(ThemeBitmap::Busy);
    statusIcons_[5] = theme->GetBitmap(ThemeBitmap::Online);
    statusIcons_[6] = theme->GetBitmap(ThemeBitmap::Online);
}

void AvatarPanel::ShowOwnStatus()
{
    const std::shared_ptr<UserInfo> own = AvatarOwnUser();
    // No current user counts as show value 0, and a value outside the map, such as 7, also falls
    // back to icon 0.
    const auto icon = statusIcons_.find(own ? own->GetXmppShow() : 0);
    shownStatus_ = icon == statusIcons_.end() ? statusIcons_[0] : icon->second;
    m_statusButton->SetBitmapLabel(shownStatus_);
    Layout();
}

void AvatarPanel::Close()
{
    // The panel leaves the module list before it is destroyed. Destroy() can delete a child window
    // at once, so no member may be used after it.
    MainUi::Instance()->RemoveModule(this);
    Destroy();
}

// ---- the bus ----

bool AvatarPanel::Update(UiParam* param)
{
    switch (param->GetCommand())
    {
    case UI_CMD_USER_STATUS:
        // A status change of another user leaves the header as it is.
        if (UserManager::Instance()->IsCurrentUser(UserPayload::ReadFrom(*param).jid))
            ShowOwnStatus();
        break;
    case UI_CMD_DISCONNECTED:
        // With every entry set to offline, the button shows offline whatever show value the user
        // still holds.
        FillStatusIcons(false);
        ShowOwnStatus();
        break;
    case UI_CMD_RECONNECTED:
        FillStatusIcons(true);
        ShowOwnStatus();
        break;
    case CHAT_CMD_SHOW:
        // The constructor leaves the name empty and the signature at its hint; the user's own
        // texts are filled in here, each time the chat window is asked to show.
        RefreshOwnTexts();
        break;
    default:
        break;
    }
    return false;
}

void AvatarPanel::RefreshOwnTexts()
{
    const std::shared_ptr<UserInfo> own = AvatarOwnUser();
    if (!own)
        return;
    m_nameLabel->SetLabel(own->GetDisplayName());
    m_nameLabel->SetToolTip(own->GetDisplayName());
    // In the label the hint stands for an empty signature. EditSignature and OnSignatureChar rely
    // on that when they compare the label's text.
    const wxString shown = own->GetSignature().empty() ? SignatureHint : own->GetSignature();
    m_signatureLabel->SetLabel(shown);
    m_signatureLabel->SetToolTip(shown);
    Layout();
}

bool AvatarPanel::IsSearchFocused() const
{
    const wxWindow* focus = wxWindow::FindFocus();
    // Focus normally sits in the inner entry rather than in the search control around it, so both
    // count.
    return focus && (focus == m_searchField || focus == searchText_);
}

// ---- the signature ----

bool AvatarPanel::IsEditingSignature() const
{
    return m_signatureEdit->IsShown();
}

void AvatarPanel::EditSignature(bool start)
{
    if (start)
    {
        const std::shared_ptr<UserInfo> own = AvatarOwnUser();
        // The edit starts from the stored signature rather than the label, which may hold the
        // hint. ChangeValue, unlike SetValue, sends no text event.
        m_signatureEdit->ChangeValue(own ? own->GetSignature() : wxString());
        m_signatureEdit->SetSize(m_signatureLabel->GetRect());
        m_signatureLabel->Hide();
        m_signatureEdit->Show();
        // The edit is shown first because a hidden control can't take the focus.
        m_signatureEdit->SetFocus();
        Layout();
        return;
    }
    // Several events can end the same editing, so a call that finds the edit already hidden does
    // nothing.
    if (!IsEditingSignature())
        return;
    const wxString typed = m_signatureEdit->GetValue();
    // The old text must be read before the label is overwritten below, or no change would ever be
    // noticed.
    const wxString old = m_signatureLabel->GetLabel();
    const wxString shown = typed.empty() ? SignatureHint : typed;
    m_signatureLabel->SetLabel(shown);
    m_signatureLabel->SetToolTip(shown);
    m_signatureLabel->SetSize(m_signatureEdit->GetRect());
    m_signatureLabel->Show();
    // Hiding the edit can take its focus and lead back here through OnSignatureKillFocus. The
    // label already holds the new text by then, so a nested call sees no change and the signature
    // is sent once.
    m_signatureEdit->Hide();
    Layout();
    // The shown texts are compared, not the typed one. Leaving an unset signature empty gives the
    // hint on both sides and sends nothing, while clearing "abc" compares the hint with "abc" and
    // sends an empty signature.
    if (shown != old)
        SendSignature(typed);
}

void AvatarPanel::SendSignature(const wxString& signature)
{
    const std::shared_ptr<UserInfo> own = AvatarOwnUser();
    // The request needs the window for its answer target and the current user for the jid; without
    // either it isn't made.
    if (!owner_ || !own)
        return;
    HttpUiDelegate& http = MainUi::Instance()->GetHttpDelegate();
    HttpMessage* message = http.CreateHttpMessage(&owner_->AnswerTarget(), MSG_UPDATE_SIGNATURE);
    message->SetAddress("im/user/updateUserSignature");
    message->AddParam("userjid", own->GetUserJid(), true);
    message->AddParam("signature", signature, true);
    message->SetMsgResult(new UpdateSignatureResult());
    http.PostHttpMessage(message);
}

void AvatarPanel::EndEditingOutsidePointer()
{
    // Both the rectangle and the pointer are in screen coordinates, so a press inside the edit
    // keeps the editing going.
    if (IsEditingSignature() && !m_signatureEdit->GetScreenRect().Contains(wxGetMousePosition()))
        EditSignature(false);
}

void AvatarPanel::OnAvatarLeftDown(wxMouseEvent& event)
{
    EndEditingOutsidePointer();
    event.Skip();
}

void AvatarPanel::OnSignatureLeftDown(wxMouseEvent& event)
{
    EditSignature(true);
    event.Skip();
}

void AvatarPanel::OnSignatureChar(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER)
    {
        // Enter is used up here: without Skip() the edit doesn't process the key itself. Keys not
        // handled here are skipped at the end, or nothing could be typed.
        EditSignature(false);
        return;
    }
    if (event.GetKeyCode() == WXK_ESCAPE)
    {
        // The shown text goes back into the edit, so ending sends nothing.
        const wxString label = m_signatureLabel->GetLabel();
        m_signatureEdit->ChangeValue(label == SignatureHint ? wxString() : label);
        EditSignature(false);
        return;
    }
    event.Skip();
}

void AvatarPanel::OnSignatureKillFocus(wxFocusEvent& event)
{
    EditSignature(false);
    // wxWidgets needs focus events skipped so that the native control can finish its own focus
    // handling.
    event.Skip();
}

// ---- presence ----

void AvatarPanel::OnStatusButtonClick(wxCommandEvent&)
{
    // The popup is made at the first click and reused after that. Its callback holds this panel's
    // pointer.
    if (!presencePopup_)
        presencePopup_ = PresenceStatusWindow::CreateFor(this, m_statusButton,
                                                         [this](int choice) { OnPresenceChosen(choice); });
    presencePopup_->PopupUnderAnchor();
}

void AvatarPanel::OnPresenceChosen(int choice)
{
    // Choices other than 1 to 3 change nothing. The button's icon isn't touched here either; it is
    // redrawn when UI_CMD_USER_STATUS arrives for the current user.
    const std::map<int, UserStatus::Status> shows{
        {1, UserStatus::Online}, {2, UserStatus::DoNotDisturb}, {3, UserStatus::Away}};
    const auto show = shows.find(choice);
    if (show != shows.end())
        MainUi::Instance()->GetXmppDelegate().SetUserStatus(show->second);
}

// ---- search and add contact ----

void AvatarPanel::OnSearchText(wxCommandEvent& event)
{
    if (owner_)
        owner_->ContactSearchTyped(m_searchField->GetValue(), false);
    event.Skip();
}

void AvatarPanel::OnSearchSetFocus(wxFocusEvent& event)
{
    if (event.GetEventObject() == searchText_ && owner_)
        owner_->ContactSearchTyped(m_searchField->GetValue(), m_searchField->IsHintShown());
    event.Skip();
}

void AvatarPanel::OnAddContactClick(wxCommandEvent&)
{
    if (owner_)
        owner_->ShowContactSearch();
}
