/*
 * Shows the logged-in user's picture, name, presence icon and signature above a contact search
 * field, and turns clicks and typing into requests. Bus messages enter through Update and refresh
 * what is shown. Input leaves as a message to the owning module, as an HTTP request for a new
 * signature, or as a presence change through the XMPP delegate. The owner is reached through the
 * cells given to SetOwnerCells; while the second holds no module, owner messages and the signature
 * request are dropped.
 */
#include "AvatarPanel.h"

#include <wx/bmpbuttn.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "CustomSearchCtrl.h"
#include "GuiMsgTypes.h"
#include "HttpUiDelegate.h"
#include "MainUi.h"
#include "PresenceStatusWindow.h"
#include "ThemeProvider.h"
#include "UiCommand.h"
#include "UpdateSignatureResult.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "UserStatus.h"
#include "VariantUiParam.h"
#include "XmppUiDelegate.h"

namespace
{
const int AvatarSide = 40;
const int AvatarSignatureLimit = 200;
const int AvatarPopupOffset = 7;

// Update switches on these together with the UiCommand values, so they must stay clear of 0 to 13
// and agree with the numbers the other modules use.
const int AvatarCmdShowWindow = 24;
const int AvatarCmdSearchChanged = 26;
const int AvatarCmdSearchLeft = 27;
const int AvatarCmdSearchFocused = 28;
const int AvatarCmdAddContact = 33;
const int AvatarCmdClosePopups = 35;
const int AvatarCmdSearchFocusQuery = 50;

const int AvatarOfflineBitmap = 23;

wxString AvatarText(const char* utf8)
{
    // The literals are UTF-8; a plain conversion from char would go through the current locale and
    // could garble them.
    return wxString::FromUTF8(utf8);
}

// Can be empty when nobody is logged in, so callers test it before use.
std::shared_ptr<UserInfo> AvatarOwnUser()
{
    return UserManager::Instance()->GetCurrentUser();
}
}

// Doubles as the label's mark for an empty signature: EditSignature and Escape compare against it,
// so label and comparisons must use this same text.
const wxString AvatarPanel::SignatureHint = wxString::FromUTF8("点击设置个性签名");

AvatarPanel::AvatarPanel(wxWindow* parent) : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL)
{
    // The order matters: the controls must exist first, the background must be set before
    // SetUpControls copies it to the buttons, and the icon table must be filled before
    // SetUpControls ends in ShowOwnStatus.
    BuildLayout();
    if (parent)
        SetBackgroundColour(parent->GetBackgroundColour());
    inner_->SetBackgroundColour(GetBackgroundColour());
    FillStatusIcons(true);
    SetUpControls();
    SetUpSearchField();
    Layout();
}

AvatarPanel::~AvatarPanel()
{
    // The children outlive this part of the panel: none of their events may reach it.
    avatar_->Unbind(wxEVT_LEFT_DOWN, &AvatarPanel::OnAvatarLeftDown, this);
    name_->Unbind(wxEVT_LEFT_DOWN, &AvatarPanel::OnAvatarLeftDown, this);
    statusButton_->Unbind(wxEVT_BUTTON, &AvatarPanel::OnStatusButtonClick, this);
    signature_->Unbind(wxEVT_LEFT_DOWN, &AvatarPanel::OnSignatureLeftDown, this);
    signatureEdit_->Unbind(wxEVT_CHAR, &AvatarPanel::OnSignatureChar, this);
    signatureEdit_->Unbind(wxEVT_KILL_FOCUS, &AvatarPanel::OnSignatureKillFocus, this);
    addContact_->Unbind(wxEVT_BUTTON, &AvatarPanel::OnAddContactClick, this);
    search_->Unbind(wxEVT_TEXT, &AvatarPanel::OnSearchText, this);
    // These are the entries SetUpSearchField collected, each with its own pair of focus bindings.
    for (wxTextCtrl* text : searchTexts_)
    {
        text->Unbind(wxEVT_SET_FOCUS, &AvatarPanel::OnSearchSetFocus, this);
        text->Unbind(wxEVT_KILL_FOCUS, &AvatarPanel::OnSearchKillFocus, this);
    }
}

void AvatarPanel::BuildLayout()
{
    inner_ = new wxPanel(this, wxID_ANY);
    avatar_ = new wxStaticBitmap(inner_, wxID_ANY, wxNullBitmap);
    statusButton_ = new wxBitmapButton(inner_, wxID_ANY, wxNullBitmap, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    statusButton_->SetToolTip(AvatarText("切换状态"));
    name_ = new wxStaticText(inner_, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxST_ELLIPSIZE_END);
    signature_ = new wxStaticText(inner_, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxST_ELLIPSIZE_END);
    // With this style Enter is left to the control instead of triggering a dialog's default
    // button, so OnSignatureChar can end the edit with it.
    signatureEdit_ = new wxTextCtrl(inner_, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    signatureEdit_->SetMaxLength(AvatarSignatureLimit);
    signatureEdit_->Hide();
    search_ = new CustomSearchCtrl(inner_, wxID_ANY);
    addContact_ = new wxBitmapButton(inner_, wxID_ANY, wxNullBitmap, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    addContact_->SetToolTip(AvatarText("添加联系人"));

    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    nameRow->AddSpacer(2);
    nameRow->Add(statusButton_, 0, wxALIGN_CENTER_VERTICAL);
    nameRow->AddSpacer(2);
    nameRow->Add(name_, 1, wxALIGN_CENTER_VERTICAL);
    nameRow->AddSpacer(2);
    auto* signatureRow = new wxBoxSizer(wxHORIZONTAL);
    signatureRow->AddSpacer(2);
    signatureRow->Add(signature_, 1, wxALIGN_CENTER_VERTICAL);
    // Label and edit share the row. A sizer gives hidden windows no room, so whichever of the two
    // is shown fills the width.
    signatureRow->Add(signatureEdit_, 1, wxALIGN_CENTER_VERTICAL);
    signatureRow->AddSpacer(2);
    auto* texts = new wxBoxSizer(wxVERTICAL);
    texts->AddSpacer(5);
    texts->Add(nameRow, 0, wxEXPAND);
    texts->Add(signatureRow, 0, wxEXPAND);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->AddSpacer(5);
    top->Add(avatar_, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(texts, 1, wxEXPAND);
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->AddSpacer(3);
    bottom->Add(search_, 1, wxALIGN_CENTER_VERTICAL);
    bottom->AddSpacer(3);
    bottom->Add(addContact_, 0, wxALIGN_CENTER_VERTICAL);
    bottom->AddSpacer(3);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(top, 0, wxEXPAND | wxBOTTOM, 6);
    column->Add(bottom, 0, wxEXPAND | wxBOTTOM, 6);
    inner_->SetSizer(column);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(inner_, 1, wxEXPAND);
    SetSizer(sizer);

    avatar_->Bind(wxEVT_LEFT_DOWN, &AvatarPanel::OnAvatarLeftDown, this);
    // Picture and name are static controls that take no focus, so a click on them would not end a
    // signature edit by itself; the shared handler does it.
    name_->Bind(wxEVT_LEFT_DOWN, &AvatarPanel::OnAvatarLeftDown, this);
    statusButton_->Bind(wxEVT_BUTTON, &AvatarPanel::OnStatusButtonClick, this);
    signature_->Bind(wxEVT_LEFT_DOWN, &AvatarPanel::OnSignatureLeftDown, this);
    signatureEdit_->Bind(wxEVT_CHAR, &AvatarPanel::OnSignatureChar, this);
    signatureEdit_->Bind(wxEVT_KILL_FOCUS, &AvatarPanel::OnSignatureKillFocus, this);
    addContact_->Bind(wxEVT_BUTTON, &AvatarPanel::OnAddContactClick, this);
}

void AvatarPanel::SetUpControls()
{
    ThemeProvider* theme = ThemeProvider::Instance();
    wxImage picture = theme->GetBitmap(170).ConvertToImage();
    // Scale needs a valid image; without one the avatar keeps the empty bitmap from BuildLayout.
    if (picture.IsOk())
        avatar_->SetBitmap(wxBitmap(picture.Scale(AvatarSide, AvatarSide, wxIMAGE_QUALITY_HIGH)));
    statusButton_->SetBackgroundColour(GetBackgroundColour());
    name_->SetFont(theme->GetFont(11));
    name_->SetForegroundColour(*wxWHITE);
    addContact_->SetBackgroundColour(GetBackgroundColour());
    addContact_->SetBitmapLabel(theme->GetBitmap(189));
    addContact_->SetBitmapPosition(wxLEFT);
    addContact_->SetBitmapCurrent(theme->GetBitmap(190));
    addContact_->SetBitmapFocus(theme->GetBitmap(191));
    addContact_->SetBitmapPressed(theme->GetBitmap(192));
    addContact_->SetBitmapDisabled(theme->GetBitmap(193));
    signature_->SetFont(theme->GetFont(1));
    signature_->SetForegroundColour(theme->GetColor(13));
    signature_->SetLabel(SignatureHint);
    // Gives the label the height of the edit, so the rows below do not jump when one replaces the
    // other; -1 leaves the width to the sizer.
    signature_->SetMinSize(wxSize(-1, signatureEdit_->GetBestSize().GetHeight()));
    signatureEdit_->SetHint(SignatureHint);
    ShowOwnStatus();
}

void AvatarPanel::SetUpSearchField()
{
    ThemeProvider* theme = ThemeProvider::Instance();
    search_->SetSearchBitmap(theme->GetBitmap(279));
    search_->SetRightShaped(theme->GetBitmap(278));
    search_->SetBackgroundColour(GetBackgroundColour());
    search_->SetTextForegroundColour(*wxWHITE, true);
    search_->SetTextBackgroundColour(wxColour(196, 20, 18));
    search_->SetHint(AvatarText("点击搜索联系人"));
    search_->Bind(wxEVT_TEXT, &AvatarPanel::OnSearchText, this);
    // A copy, because the walk below pops entries and must not take them out of the window's real
    // child list.
    wxWindowList pending(search_->GetChildren());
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
            text->Bind(wxEVT_KILL_FOCUS, &AvatarPanel::OnSearchKillFocus, this);
            searchTexts_.push_back(text);
            // The last entry found stands for the whole field in later focus checks, while every
            // entry found keeps its focus bindings.
            searchText_ = text;
        }
    }
}

// Rebuilds the table from show value to icon. Disconnected, 0 to 6 all get the offline picture;
// connected, 4, 5 and 6 are then overwritten and 0 to 3 stay offline. It draws nothing, so
// ShowOwnStatus has to follow.
void AvatarPanel::FillStatusIcons(bool connected)
{
    ThemeProvider* theme = ThemeProvider::Instance();
    const wxBitmap offline = theme->GetBitmap(AvatarOfflineBitmap);
    for (int show = 0; show <= 6; ++show)
        statusIcons_[show] = offline;
    if (!connected)
        return;
    statusIcons_[4] = theme->GetBitmap(24);
    statusIcons_[5] = theme->GetBitmap(22);
    statusIcons_[6] = theme->GetBitmap(22);
}

void AvatarPanel::ShowOwnStatus()
{
    const std::shared_ptr<UserInfo> own = AvatarOwnUser();
    // No user counts as show 0, and a value outside the table falls back to that entry too: a show
    // of 7 gets the icon of 0.
    const auto icon = statusIcons_.find(own ? own->GetXmppShow() : 0);
    shownStatus_ = icon == statusIcons_.end() ? statusIcons_[0] : icon->second;
    statusButton_->SetBitmapLabel(shownStatus_);
    // The new icon may differ in size, so the name beside it is placed again.
    Layout();
}

// Keeps the addresses of the owner's pointers, not the modules. A module set or cleared there
// later is seen at the next use, but the cells themselves must outlive their use here.
void AvatarPanel::SetOwnerCells(UiUpdateBase** first, UiUpdateBase** second)
{
    ownerCells_[0] = first;
    ownerCells_[1] = second;
}

void AvatarPanel::Close()
{
    // Unregistering comes first, so the bus no longer knows the panel when it goes. Destroy
    // deletes a child window at once, so no member may be touched afterwards.
    MainUi::Instance()->RemoveModule(this);
    Destroy();
}

// ---- the bus ----

bool AvatarPanel::Update(UiParam* param)
{
    switch (param->GetCommand())
    {
    case UI_CMD_USER_STATUS:
        // Presence changes of other users arrive under the same command and must not redraw the
        // own icon.
        if (UserManager::Instance()->IsCurrentUser(param->GetParam("userjid")))
            ShowOwnStatus();
        break;
    case UI_CMD_DISCONNECTED:
        // The table changes before the redraw; the other way round the button would keep the icon
        // of the previous connection state.
        FillStatusIcons(false);
        ShowOwnStatus();
        break;
    case UI_CMD_RECONNECTED:
        FillStatusIcons(true);
        ShowOwnStatus();
        break;
    case AvatarCmdShowWindow:
        RefreshOwnTexts();
        break;
    case AvatarCmdClosePopups:
        EndEditingOutsidePointer();
        break;
    case AvatarCmdSearchFocusQuery:
        AnswerSearchFocus(*param);
        break;
    default:
        break;
    }
    // False for every command, so the sender of the focus query has to read its answer from the
    // message.
    return false;
}

void AvatarPanel::RefreshOwnTexts()
{
    const std::shared_ptr<UserInfo> own = AvatarOwnUser();
    // Without a user the texts shown last stay.
    if (!own)
        return;
    name_->SetLabel(own->GetDisplayName());
    name_->SetToolTip(own->GetDisplayName());
    const wxString shown = own->GetSignature().empty() ? SignatureHint : own->GetSignature();
    signature_->SetLabel(shown);
    signature_->SetToolTip(shown);
    Layout();
}

void AvatarPanel::AnswerSearchFocus(UiParam& param) const
{
    const wxWindow* focus = wxWindow::FindFocus();
    // Focus counts on the search control itself or on its inner entry. The null test comes first,
    // so that no focus at all cannot match an unset searchText_.
    const bool focused = focus && (focus == search_ || focus == searchText_);
    // AddParam keeps an earlier value, so the asker must not fill this key itself.
    param.AddParam("avatar_search_ctrl_focus", focused ? "1" : "0");
}

// ---- the signature ----

bool AvatarPanel::IsEditingSignature() const
{
    return signatureEdit_->IsShown();
}

// Swaps the label for the edit, or back again. Ending compares the new label with the old one and
// sends only a difference: with the hint shown and nothing typed, both are the hint and nothing
// goes out; clearing "abc" turns the label into the hint and sends an empty signature.
void AvatarPanel::EditSignature(bool start)
{
    if (start)
    {
        const std::shared_ptr<UserInfo> own = AvatarOwnUser();
        // ChangeValue raises no text event, unlike SetValue.
        signatureEdit_->ChangeValue(own ? own->GetSignature() : wxString());
        signatureEdit_->SetSize(signature_->GetRect());
        signature_->Hide();
        signatureEdit_->Show();
        signatureEdit_->SetFocus();
        Layout();
        return;
    }
    // Ending can be asked for twice, as when Enter hides the edit and the focus then leaves it.
    // The second call finds it hidden and sends nothing.
    if (!IsEditingSignature())
        return;
    const wxString typed = signatureEdit_->GetValue();
    const wxString old = signature_->GetLabel();
    const wxString shown = typed.empty() ? SignatureHint : typed;
    signature_->SetLabel(shown);
    signature_->SetToolTip(shown);
    signature_->SetSize(signatureEdit_->GetRect());
    signature_->Show();
    signatureEdit_->Hide();
    Layout();
    // Sends the typed text rather than the label, so the hint is not stored as a signature when
    // the edit was empty.
    if (shown != old)
        SendSignature(typed);
}

void AvatarPanel::SendSignature(const wxString& signature)
{
    const std::shared_ptr<UserInfo> own = AvatarOwnUser();
    // HasOwner must hold before the second cell is dereferenced for the request below.
    if (!HasOwner() || !own)
        return;
    HttpUiDelegate& http = MainUi::Instance()->GetHttpDelegate();
    HttpMessage* message = http.CreateHttpMessage(*ownerCells_[1], MSG_UPDATE_SIGNATURE);
    message->SetAddress("im/user/updateUserSignature");
    message->AddParam("userjid", own->GetUserJid(), true);
    message->AddParam("signature", signature, true);
    message->SetMsgResult(new UpdateSignatureResult());
    http.PostHttpMessage(message);
}

void AvatarPanel::EndEditingOutsidePointer()
{
    // Both sides are in screen coordinates. A pointer inside the edit leaves it open.
    if (IsEditingSignature() && !signatureEdit_->GetScreenRect().Contains(wxGetMousePosition()))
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
        // Returning without Skip keeps the key from the text control.
        EditSignature(false);
        return;
    }
    if (event.GetKeyCode() == WXK_ESCAPE)
    {
        // The shown text goes back into the edit, so ending sends nothing.
        const wxString label = signature_->GetLabel();
        // The hint is turned back into an empty text; otherwise ending would take it for a typed
        // signature.
        signatureEdit_->ChangeValue(label == SignatureHint ? wxString() : label);
        EditSignature(false);
        return;
    }
    event.Skip();
}

void AvatarPanel::OnSignatureKillFocus(wxFocusEvent& event)
{
    EditSignature(false);
    // wx expects focus events to be skipped, so that the native control can finish its own focus
    // handling.
    event.Skip();
}

// ---- presence ----

void AvatarPanel::OnStatusButtonClick(wxCommandEvent&)
{
    // Built on the first click and kept, so later clicks only place and show it.
    if (!presencePopup_)
    {
        ThemeProvider* theme = ThemeProvider::Instance();
        presencePopup_ = new PresenceStatusWindow(this);
        presencePopup_->addBitmap(1, theme->GetBitmap(283), wxPoint(0, 0), true);
        presencePopup_->addBitmap(0, theme->GetBitmap(284), wxPoint(4, 2), true);
        presencePopup_->FitToBackground();
        presencePopup_->SetAnchor(statusButton_);
        presencePopup_->SetSelectHandler([this](int choice) { OnPresenceChosen(choice); });
    }
    if (presencePopup_->IsShown())
        return;
    // GetRect is relative to the button's parent, hence the parent's ClientToScreen below. A
    // button at (47, 5) sized 20 by 20 has its bottom right at (66, 24), so the popup opens at
    // (59, 17) before conversion, overlapping the corner.
    const wxRect button = statusButton_->GetRect();
    const wxPoint corner = button.GetBottomRight() - wxPoint(AvatarPopupOffset, AvatarPopupOffset);
    presencePopup_->Popup(statusButton_->GetParent()->ClientToScreen(corner));
}

void AvatarPanel::OnPresenceChosen(int choice)
{
    const std::map<int, UserStatus::Status> shows{
        {1, UserStatus::Online}, {2, UserStatus::DoNotDisturb}, {3, UserStatus::Away}};
    const auto show = shows.find(choice);
    // Choices other than 1 to 3 are ignored. The icon is not changed here: it follows when
    // UI_CMD_USER_STATUS names the own user.
    if (show != shows.end())
        MainUi::Instance()->GetXmppDelegate().SetUserStatus(show->second);
}

// ---- search and add contact ----

void AvatarPanel::OnSearchText(wxCommandEvent& event)
{
    if (HasOwner())
    {
        // The message lives on the stack and is gone after this block, so the owner may use it
        // only during the dispatch.
        UiParam changed(OwnerId(), AvatarCmdSearchChanged);
        changed.AddParam("avatar_search_context", search_->GetValue());
        SendToOwner(changed);
    }
    event.Skip();
}

void AvatarPanel::OnSearchKillFocus(wxFocusEvent& event)
{
    if (HasOwner())
    {
        VariantUiParam left(OwnerId(), AvatarCmdSearchLeft);
        SendToOwner(left);
    }
    event.Skip();
}

void AvatarPanel::OnSearchSetFocus(wxFocusEvent& event)
{
    // Every inner entry is bound to this handler, but only the one kept in searchText_ reports
    // gaining focus.
    if (event.GetEventObject() == searchText_ && HasOwner())
    {
        UiParam focused(OwnerId(), AvatarCmdSearchFocused);
        focused.AddParam("avatar_search_context", search_->GetValue());
        focused.AddParam("avatar_search_hint_show", search_->IsHintShown() ? "1" : "0");
        SendToOwner(focused);
    }
    event.Skip();
}

void AvatarPanel::OnAddContactClick(wxCommandEvent&)
{
    if (!HasOwner())
        return;
    VariantUiParam add(OwnerId(), AvatarCmdAddContact);
    SendToOwner(add);
}

bool AvatarPanel::HasOwner() const
{
    // Tests the cell's address, then its content, and does so on each call because the owner may
    // appear or vanish between events.
    return ownerCells_[1] && *ownerCells_[1];
}

int AvatarPanel::OwnerId() const
{
    // 0 is the id of no registered module, as UiModuleId starts at 1.
    return HasOwner() ? (*ownerCells_[1])->GetModuleId() : 0;
}

void AvatarPanel::SendToOwner(UiParam& param)
{
    if (HasOwner())
        MainUi::Instance()->Dispatch(&param);
}
