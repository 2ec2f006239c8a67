/*
 * Shows the served conversations as a list, or a text in its place when the list is empty, beside
 * a second list that starts hidden. Bus commands reach Update, which opens a conversation or
 * clears both lists; clicks on rows arrive as list events. Rows are not inserted here:
 * ShowChatDialog asks the chat window to do it and then reports to the module in the second owner
 * cell. That cell is filled by SetOwnerCells, and until then the reports are skipped. The unread
 * figure is a cached count of rows, so it has to be recounted when badges change.
 */
#include "ChatNavigationPanel.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "ChatDialog.h"
#include "CloseListBox.h"
#include "CloseListBoxEvent.h"
#include "CloseListBoxItemBase.h"
#include "HttpTranscationDelegate.h"
#include "MainUi.h"
#include "MessageDequeClientData.h"
#include "ThemeProvider.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "VariantUiParam.h"

namespace
{
const int NavigationWidth = 250;
const int WorkOrderMinWidth = 190;
// Command numbers of the module bus, which have to agree with the other modules that send or
// handle them. LastRowClosedCommand goes both ways: OnServedClosed sends it and Update reacts to
// it.
const int OpenChatByVariant = 32;
const int OpenChatByJid = 41;
const int ApplyEnterModeCommand = 36;
const int ReportServedCommand = 37;
const int CloseRowCommand = 43;
const int LastRowClosedCommand = 29;
const int LoggedOutCommand = 10;
const int HideAndResetCommand = 30;

// Gives null for a row whose data is absent or of another type, so callers test the result before
// they use it.
MessageDequeClientData* NavigationRowData(const CloseListBox* list, unsigned int row)
{
    return dynamic_cast<MessageDequeClientData*>(list->GetItemData(row));
}

void NavigationStyleList(CloseListBox* list, ThemeProvider* theme)
{
    list->SetBackgroundColour(theme->GetColor(13));
    list->SetItemHilightedColor(theme->GetColor(61));
    list->SetItemSelectedColor(theme->GetColor(62));
    list->SetItemBadgeFont(theme->GetFont(1));
    list->SetItemBadgeColor(theme->GetColor(13));
}
}

ChatNavigationPanel::ChatNavigationPanel(wxWindow* parent, ChatDialog* window)
    : wxPanel(parent, wxID_ANY), window_(window)
{
    ThemeProvider* theme = ThemeProvider::Instance();
    SetBackgroundColour(theme->GetColor(13));
    SetMinSize(wxSize(NavigationWidth, -1));

    served_ = new CloseListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxHSCROLL);
    NavigationStyleList(served_, theme);
    served_->SetItemPaddings(10, 18, 10, 18, 10, 10);
    served_->SetItemFonts(theme->GetFont(10), wxNullFont);
    served_->SetItemColors(theme->GetColor(14), *wxRED);
    served_->SetCloseBitmaps(theme->GetBitmap(113), theme->GetBitmap(114), theme->GetBitmap(115));
    served_->SetItemStarBitmap(1, theme->GetBitmap(196));
    served_->SetItemStarBitmap(0, theme->GetBitmap(197));
    // The same two variables serve all three lookups. Each setter runs only if its own lookup
    // succeeded, so a missing animation does not pass on the one loaded before it.
    wxAnimation animation;
    std::vector<int> delays;
    if (theme->GetAnimation(1, animation, delays))
        served_->SetNormalAnimation(animation, delays);
    if (theme->GetAnimation(2, animation, delays))
        served_->SetHighlightAnimation(animation, delays);
    if (theme->GetAnimation(3, animation, delays))
        served_->SetSelectedAnimation(animation, delays);
    // Starred rows first, then the ones with more unread messages; equal rows keep their order.
    served_->SetSortFunction([](const CloseListBoxItemBase& left, const CloseListBoxItemBase& right) {
        // Both comparisons are strict, so two equal rows answer false in either order, as a sort
        // predicate must. A starred row with badge 0 precedes an unstarred one with badge 5.
        if (left.GetStarState() != right.GetStarState())
            return left.GetStarState() > right.GetStarState();
        return left.GetBadge() > right.GetBadge();
    });

    workOrders_ = new CloseListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxHSCROLL);
    NavigationStyleList(workOrders_, theme);
    workOrders_->SetItemPaddings(10, 10, 10, 10, 10, 10);
    workOrders_->SetItemColors(*wxRED, wxNullColour);
    workOrders_->SetMinSize(wxSize(WorkOrderMinWidth, -1));
    // ShowPage never touches this list, so it stays hidden until other code shows it.
    workOrders_->Hide();

    emptyText_ = new wxStaticText(this, wxID_ANY, wxString::FromUTF8("——没有进行中的对话——"), wxDefaultPosition,
                                  wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
    emptyText_->SetForegroundColour(theme->GetColor(15));
    emptyText_->SetFont(theme->GetFont(1));

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // A sizer gives no space to hidden windows. The list and the text can therefore share the
    // column, as ShowPage shows just one of them at a time.
    sizer->Add(served_, 1, wxEXPAND);
    sizer->Add(emptyText_, 0, wxEXPAND | wxALL, 20);
    sizer->Add(workOrders_, 1, wxEXPAND);
    SetSizer(sizer);

    served_->Bind(CLOSE_LIST_BOX_ITEM_SELECTED, &ChatNavigationPanel::OnServedSelected, this);
    served_->Bind(CLOSE_LIST_BOX_ITEM_CLOSED, &ChatNavigationPanel::OnServedClosed, this);
    served_->Bind(CLOSE_LIST_BOX_ITEM_STAR, &ChatNavigationPanel::OnServedStar, this);
    // The work order list reports selection only; its close and star events are not bound.
    workOrders_->Bind(CLOSE_LIST_BOX_ITEM_SELECTED, &ChatNavigationPanel::OnWorkOrderSelected, this);
    // The list is still empty here, so the panel starts with the text visible.
    ShowPage();
}

// Keeps the addresses of the owner's pointers, not the pointers themselves. A later change of a
// cell is seen at the next send, and the cells must outlive their use here.
void ChatNavigationPanel::SetOwnerCells(UiUpdateBase** first, UiUpdateBase** second)
{
    ownerCells_[0] = first;
    ownerCells_[1] = second;
}

// The two open commands differ in where the jid travels: as the variant's string value or as the
// parameter "userjid". The page is refreshed after any command, and the result is false whether or
// not the command was handled.
bool ChatNavigationPanel::Update(UiParam* param)
{
    if (param->GetCommand() == OpenChatByVariant)
    {
        // A command with this number but another parameter type opens nothing.
        if (auto* variant = dynamic_cast<VariantUiParam*>(param))
            OpenChat(variant->GetValueString());
    }
    else if (param->GetCommand() == OpenChatByJid)
        OpenChat(param->GetParam("userjid"));
    else if (param->GetCommand() == LoggedOutCommand || param->GetCommand() == LastRowClosedCommand ||
             param->GetCommand() == HideAndResetCommand)
        ResetConversations();
    ShowPage();
    return false;
}

void ChatNavigationPanel::Close()
{
    // The module has to leave the registry first, because Destroy deletes a child window at once.
    // Nothing may touch a member after that call.
    MainUi::Instance()->RemoveModule(this);
    Destroy();
}

int ChatNavigationPanel::FindRow(const CloseListBox* list, const wxString& jid)
{
    for (unsigned int row = 0; row < list->GetCount(); ++row)
    {
        // Rows without usable data are skipped, and the first match wins.
        const MessageDequeClientData* data = NavigationRowData(list, row);
        if (data && data->GetKey() == jid)
            return static_cast<int>(row);
    }
    return -1;
}

// The jid and the count are ignored and the whole list is walked again. The result counts
// conversations, not messages: badges 3, 0 and 5 give 2.
void ChatNavigationPanel::UpdateUnreadCount(const wxString&, int, bool refresh)
{
    int unread = 0;
    for (unsigned int row = 0; row < served_->GetCount(); ++row)
        if (served_->GetItemBadge(row) > 0)
            ++unread;
    unreadConversations_ = unread;
    if (refresh)
        ShowPage();
}

// An existing row is selected only if bringToFront is set; otherwise the call changes nothing and
// still answers true. For a new row the commands go to the owner only after the insertion
// succeeded.
bool ChatNavigationPanel::ShowChatDialog(const wxString& jid, bool bringToFront)
{
    if (FindRow(served_, jid) >= 0)
    {
        if (bringToFront)
            window_->SelectConversation(jid, true);
        return true;
    }
    if (!window_->InsertConversation(jid, bringToFront, bringToFront))
        return false;
    SendToOwner(ApplyEnterModeCommand);
    SendToOwner(ReportServedCommand);
    // The first conversation is selected and activated even without bringToFront, so that a list
    // with a single row does not leave the window without a current conversation.
    if (served_->GetCount() == 1)
    {
        served_->SetSelection(0);
        window_->ActivateConversation(0, served_);
    }
    ShowPage();
    return true;
}

void ChatNavigationPanel::ResetConversations()
{
    served_->DeleteAll();
    workOrders_->DeleteAll();
    // The figure is cached apart from the rows, so it has to be cleared along with them.
    unreadConversations_ = 0;
}

void ChatNavigationPanel::ShowPage()
{
    const bool rows = served_->GetCount() > 0;
    served_->Show(rows);
    emptyText_->Show(!rows);
    // Showing or hiding a child does not move its siblings; the sizer has to run again to hand
    // over the space.
    Layout();
}

// Answers -1 for events it leaves alone: all of them while the list is hidden, and otherwise those
// that are not wheel events. The event type is tested before the cast, which has no check of its
// own.
int ChatNavigationPanel::FilterScrollEvent(wxEvent& event)
{
    if (!served_->IsShown())
        return -1;
    if (event.GetEventType() == wxEVT_MOUSEWHEEL)
        return served_->ProcessMouseWheel(static_cast<wxMouseEvent&>(event));
    return -1;
}

int ChatNavigationPanel::HandleSearchFocus(wxKeyEvent&)
{
    return -1;
}

void ChatNavigationPanel::OnServedSelected(CloseListBoxEvent& event)
{
    window_->ActivateConversation(static_cast<int>(event.GetItem()), served_);
}

void ChatNavigationPanel::OnServedClosed(CloseListBoxEvent& event)
{
    // The row is not deleted here. Its index goes to the owner's module as a command, and both the
    // cell and the pointer in it must be set for that.
    if (ownerCells_[1] && *ownerCells_[1])
    {
        VariantUiParam close((*ownerCells_[1])->GetModuleId(), CloseRowCommand,
                             wxVariant(static_cast<long>(event.GetItem())));
        MainUi::Instance()->Dispatch(&close);
    }
    if (served_->GetCount() == 1)
        SendToOwner(LastRowClosedCommand);
    if (unreadConversations_ > 0)
        --unreadConversations_;
}

void ChatNavigationPanel::OnServedStar(CloseListBoxEvent& event)
{
    const MessageDequeClientData* data = NavigationRowData(served_, event.GetItem());
    // Asks for the opposite mark: 0 becomes 1 and any other state becomes 0. The row's own data is
    // not changed here.
    if (data && transcation_)
        transcation_->UpdateStarMark(data->GetKey(), data->GetStarState() == 0 ? 1 : 0);
}

void ChatNavigationPanel::OnWorkOrderSelected(CloseListBoxEvent& event)
{
    // Drops the other list's selection so that the two lists do not both show a selected row. The
    // list is passed along with the index because row 2, say, may exist in both.
    served_->ClearSelection();
    served_->Refresh();
    window_->ActivateConversation(static_cast<int>(event.GetItem()), workOrders_);
}

void ChatNavigationPanel::SendToOwner(int command)
{
    if (!ownerCells_[1] || !*ownerCells_[1])
        return;
    UiParam param((*ownerCells_[1])->GetModuleId(), command);
    MainUi::Instance()->Dispatch(&param);
}

void ChatNavigationPanel::OpenChat(const wxString& jid)
{
    // Commands from the bus open a chat only for a jid the user registry knows. ShowChatDialog has
    // no such test, so direct callers can pass an unknown jid.
    if (!jid.empty() && UserManager::Instance()->GetUser(jid))
        ShowChatDialog(jid, true);
}
