/*
 * Fills and switches the navigation column: a strip of buttons beside a stack of lists. Bus
 * commands reach OnUiUpdate, which files changed contacts into the recent, friend and team rows. A
 * double click, a search hit or an outside call ends in the five-argument OpenConversation, which
 * selects or creates the conversation through conversations_ and delivers the queued messages it
 * was given. Rows name their peer through client data; friendRows_, teamRows_ and recentJids_
 * shorten the lookups and must be kept in step with the lists. conversations_, owner_ and
 * transcation_ may be null, and the steps that need them are then skipped.
 */
#include "chat/navigation/ChatNavigationPanel.h"

#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>

#include "AccountKind.h"
#include "ClientConfig.h"
#include "CloseListBox.h"
#include "CloseListBoxEvent.h"
#include "CloseListBoxItemBase.h"
#include "EncryptedLogger.h"
#include "GroupListBox.h"
#include "IMClient.h"
#include "IQNotice.h"
#include "IQNoticeDataBlackList.h"
#include "ThemeProvider.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "UserStatus.h"
#include "VHeightListBox.h"
#include "VHeightListBoxEvent.h"
#include "bus/ChatCommand.h"
#include "bus/UiCommand.h"
#include "bus/UiParamXmppIqNotice.h"
#include "bus/UserPayload.h"
#include "chat/model/ConversationDirectory.h"
#include "chat/model/ColleagueName.h"
#include "chat/model/IChatConversations.h"
#include "chat/model/IChatWindowLink.h"
#include "chat/model/MessageDequeClientData.h"
#include "chat/navigation/ChatNavButton.h"
#include "chat/navigation/GroupRowIndex.h"
#include "chat/navigation/NavigationContactMenu.h"
#include "chat/navigation/NavigationOrder.h"
#include "chat/navigation/NavigationRowText.h"
#include "chat/navigation/RecentContactSearch.h"
#include "delegates/HttpTranscationDelegate.h"
#include "delegates/MainUi.h"
#include "dialogs/UserTipDialog.h"
#include "platform/WindowStacking.h"

namespace
{
// The theme's selected pink is hardly told from its hover pink: a row under the pointer beside
// the selected one looked selected too. The column selects with the search list's stronger
// highlight.
wxColour NavSelectedRow()
{
    return ThemeProvider::Instance()->GetColor(ThemeColour::SearchRowHighlight);
}

const int NavigationWidth = 270;
const int WorkOrderMinWidth = 190;

// The constructor binds OnMenu to this id range only, so a new contact menu entry needs an id
// between these two or its command never reaches RunMenuEntry.
const int NavMenuFirst = NavigationContactMenu::AddFriend;
const int NavMenuLast = NavigationContactMenu::BackToFriends;

const EncryptedLogger& NavLogger()
{
    static const EncryptedLogger logger("ChatNavigationPanel");
    return logger;
}

// Null for a row past the end as well as for a row without data of this type, so a stale row
// number from an event does no harm and callers test one pointer.
MessageDequeClientData* NavRowData(const CloseListBox* list, unsigned int row)
{
    return row < list->GetCount() ? dynamic_cast<MessageDequeClientData*>(list->GetItemData(row)) : nullptr;
}

// Search rows carry a plain string with the jid instead of a MessageDequeClientData; NavRowJid
// would answer empty for them.
wxString NavSearchRowJid(const VHeightListBox* list, unsigned int row)
{
    if (row >= list->GetCount())
        return wxString();
    const auto* data = dynamic_cast<const wxStringClientData*>(list->GetItemData(row));
    return data ? data->GetData() : wxString();
}

// Also the reader that both GroupRowIndex objects use to learn whose row they look at. An empty
// answer means that the row names no peer, and the lookups treat it as no match.
wxString NavRowJid(const wxClientData* data)
{
    const auto* row = dynamic_cast<const MessageDequeClientData*>(data);
    return row ? row->GetKey() : wxString();
}

void NavStyleScrolling(OwnerDrawScrolledWindow* list, const wxColour& background)
{
    ThemeProvider* theme = ThemeProvider::Instance();
    list->SetVerticalScrollArrowBitmap(
        theme->GetBitmap(ThemeBitmap::ScrollUpNormal), theme->GetBitmap(ThemeBitmap::ScrollUpHover),
        theme->GetBitmap(ThemeBitmap::ScrollDownNormal), theme->GetBitmap(ThemeBitmap::ScrollDownHover));
    list->SetTrackBar(theme->GetColor(ThemeColour::LineGrey), *wxWHITE, 4);
    list->SetBackgroundColour(background);
}

// Every group's rows, in order.
template <typename Visit>
void NavForEachGroupRow(GroupListBox* list, Visit visit)
{
    for (unsigned int group = 0; group < list->GetGroupCount(); ++group)
    {
        const wxString name = list->GetGroupName(group);
        // The next id is asked for after the visit, starting from the visited row, so a visitor
        // may change a row but must not delete it.
        for (long id = list->GetFirstItem(name); id != GroupListBox::InvalidId; id = list->GetNextItem(name, id))
            visit(id);
    }
}

// An empty text tells ShowTeamTip that the group has no tip; only the two sale groups have one.
wxString NavTeamTipText(const wxString& group)
{
    if (group == wxString::FromUTF8("售前"))
        return wxString::FromUTF8("请创建子账号或对已有子账号授权IM售前权限，授权后才有相应的团队。");
    if (group == wxString::FromUTF8("售后"))
        return wxString::FromUTF8("请创建子账号或对已有子账号授权IM售后权限，授权后才有相应的团队。");
    return wxString();
}
}

// The order of the steps matters. BuildLayout creates the lists and content_, whose background the
// Configure methods read; FillStateBitmaps must fill the map before ApplyStateBitmaps hands it
// out; and ShowPage comes last because it shows and lays out what the earlier steps made. The
// column starts as connected and on the recent page.
ChatNavigationPanel::ChatNavigationPanel(wxWindow* parent, ConversationDirectory& directory)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(NavigationWidth, -1), wxTAB_TRAVERSAL),
      directory_(directory)
{
    SetMinSize(wxSize(NavigationWidth, -1));
    BuildLayout();
    FillStateBitmaps(true);
    ConfigureRecentList();
    ConfigureGroupList(friends_, true);
    ConfigureGroupList(team_, false);
    ConfigureSearchList();
    AddFriendGroups();
    ConfigureServedList();
    ConfigureWorkOrderList();
    ApplyStateBitmaps();
    BindListEvents();
    Bind(wxEVT_MENU, &ChatNavigationPanel::OnMenu, this, NavMenuFirst, NavMenuLast);
    ConfigureButtons();
    ShowPage(RecentPage);
}

ChatNavigationPanel::~ChatNavigationPanel()
{
    // The tip's parent window is the panel's parent, not the panel, so it does not go with the
    // panel's child windows. The panel gives up its share here.
    teamTip_.reset();
}

// ---- building ----

void ChatNavigationPanel::BuildLayout()
{
    SetBackgroundColour(*wxWHITE);
    auto* outer = new wxPanel(this, wxID_ANY);
    outer->SetBackgroundColour(*wxWHITE);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    BuildButtonColumn(outer, row);

    auto* separator = new wxPanel(outer, wxID_ANY);
    separator->SetBackgroundColour(ThemeProvider::Instance()->GetColor(ThemeColour::ChatBorder));
    // Equal minimum and maximum widths hold the separator at one pixel however wide the column
    // gets.
    separator->SetMaxSize(wxSize(1, -1));
    separator->SetMinSize(wxSize(1, -1));
    row->Add(separator, 0, wxEXPAND);

    content_ = new wxPanel(outer, wxID_ANY);
    content_->SetBackgroundColour(outer->GetBackgroundColour());
    BuildContent(content_);
    row->Add(content_, 1, wxEXPAND);
    outer->SetSizer(row);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(outer, 1, wxEXPAND);
    SetSizer(sizer);
}

void ChatNavigationPanel::BuildButtonColumn(wxWindow* outer, wxSizer* row)
{
    auto* column = new wxPanel(outer, wxID_ANY);
    column->SetBackgroundColour(*wxBLACK);
    auto* cells = new wxBoxSizer(wxVERTICAL);
    // The position in this array is the page number: OnButton, SelectNavButton and
    // ConfigureButtons index buttons_ with the page constants. A new button needs its label here
    // and its pictures in ConfigureButtons at the same position.
    const char* labels[] = {"消息", "最近", "好友", "团队"};
    for (unsigned int page = 0; page < buttons_.size(); ++page)
    {
        auto* cell = new wxPanel(column, wxID_ANY);
        cell->SetBackgroundColour(column->GetBackgroundColour());
        auto* cellSizer = new wxBoxSizer(wxVERTICAL);
        buttons_[page] = new ChatNavButton(cell, wxID_ANY, wxString::FromUTF8(labels[page]));
        cellSizer->Add(buttons_[page], page == 0 ? 1 : 0, wxEXPAND);
        cell->SetSizer(cellSizer);
        cells->Add(cell, 0, wxEXPAND | wxALL);
    }
    column->SetSizer(cells);
    row->Add(column, 0, wxEXPAND);
}

// The lists are siblings in one vertical sizer, each with stretch factor 1, so a page is switched
// by hiding the others: a single shown list gets the full height, while two shown together would
// share it. The widgets must exist before the sizers and the row indexes that refer to them.
void ChatNavigationPanel::BuildContent(wxWindow* content)
{
    ThemeProvider* theme = ThemeProvider::Instance();
    const long style = wxVSCROLL | wxHSCROLL;
    served_ = new CloseListBox(content, wxID_ANY, wxDefaultPosition, wxDefaultSize, style, "CloseListBox");
    workOrderLine_ = new wxStaticLine(content, wxID_ANY);
    workOrderText_ = new wxStaticText(content, wxID_ANY, wxString::FromUTF8("以下服务未录工单："));
    workOrderText_->SetForegroundColour(theme->GetColor(ThemeColour::StatusRed));
    recent_ = new VHeightListBox(content, wxID_ANY, wxDefaultPosition, wxDefaultSize, style, "VHeightListBox");
    friends_ = new GroupListBox(content, wxID_ANY, wxDefaultPosition, wxDefaultSize, style, "GroupListBox");
    team_ = new GroupListBox(content, wxID_ANY, wxDefaultPosition, wxDefaultSize, style, "GroupListBox");
    // Each index works on one list and stays tied to it: whoever adds a row to the friend or team
    // list records it in the matching index, and whoever deletes the groups clears that index.
    friendRows_ = std::make_unique<GroupRowIndex>(friends_, NavRowJid);
    teamRows_ = std::make_unique<GroupRowIndex>(team_, NavRowJid);
    search_ = new VHeightListBox(content, wxID_ANY, wxDefaultPosition, wxDefaultSize, style, "VHeightListBox");
    workOrders_ = new CloseListBox(content, wxID_ANY, wxDefaultPosition, wxDefaultSize, style, "CloseListBox");
    emptyText_ = new wxStaticText(content, wxID_ANY, wxString::FromUTF8("——没有进行中的对话——"), wxDefaultPosition,
                                  wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
    emptyText_->SetForegroundColour(theme->GetColor(ThemeColour::SecondaryText));

    conversationSizer_ = new wxBoxSizer(wxVERTICAL);
    conversationSizer_->Add(served_, 1, wxEXPAND);
    conversationSizer_->Add(workOrderLine_, 0, wxEXPAND | wxALL);
    conversationSizer_->Add(workOrderText_, 0, wxEXPAND);
    emptySizer_ = new wxBoxSizer(wxHORIZONTAL);
    emptySizer_->AddStretchSpacer();
    emptySizer_->Add(emptyText_, 1, wxEXPAND | wxTOP, 20);
    emptySizer_->AddStretchSpacer();

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(conversationSizer_, 1, wxEXPAND);
    sizer->Add(emptySizer_, 1, wxEXPAND);
    for (wxWindow* list : std::initializer_list<wxWindow*>{recent_, friends_, team_, search_, workOrders_})
        sizer->Add(list, 1, wxEXPAND);
    content->SetSizer(sizer);
    workOrders_->SetMinSize(wxSize(WorkOrderMinWidth, -1));
    // The work order parts start hidden, and HideAllPages hides them again on each change of page.
    for (wxWindow* hidden : std::initializer_list<wxWindow*>{workOrders_, workOrderLine_, workOrderText_})
        hidden->Hide();
}

void ChatNavigationPanel::ConfigureRecentList()
{
    ThemeProvider* theme = ThemeProvider::Instance();
    NavStyleScrolling(recent_, content_->GetBackgroundColour());
    recent_->SetItemPaddings(12, 12, 12, 12, 12, 8);
    recent_->SetItemFonts(theme->GetFont(ThemeFont::ListName), theme->GetFont(ThemeFont::Text),
                          theme->GetFont(ThemeFont::Text));
    recent_->SetItemColors(theme->GetColor(ThemeColour::PrimaryText), theme->GetColor(ThemeColour::SecondaryText),
                           theme->GetColor(ThemeColour::White));
    recent_->SetItemHilightedColor(theme->GetColor(ThemeColour::RowHover));
    recent_->SetItemSelectedColor(NavSelectedRow());
    recent_->SetBadgeTextFont(theme->GetFont(ThemeFont::Text));
    recent_->SetBadgeTextColor(theme->GetColor(ThemeColour::White));
    recent_->SetItemStateStarBitmap(1, theme->GetBitmap(ThemeBitmap::StarMarked));
    recent_->SetItemStateStarBitmap(0, theme->GetBitmap(ThemeBitmap::StarUnmarked));
    // The comparator gets a clock rather than a time: a time taken here would stay that of the
    // panel's creation, however long the client runs.
    recent_->SetSortTimeFunction(NavigationOrder::RecentComparator([] { return wxDateTime::Now(); }));
}

// Friends and team share the look, the presence order and the partition; only the count beside the
// group name differs, shown for friends and left out for the team.
void ChatNavigationPanel::ConfigureGroupList(GroupListBox* list, bool showCount)
{
    ThemeProvider* theme = ThemeProvider::Instance();
    NavStyleScrolling(list, content_->GetBackgroundColour());
    list->SetGroupPaddings(12, 5, 12, 5, 10);
    list->SetItemPaddings(35, 12, 12, 12, 12, 8);
    list->SetGroupFonts(theme->GetFont(ThemeFont::ListName), theme->GetFont(ThemeFont::Text));
    list->SetItemFonts(theme->GetFont(ThemeFont::ListName), theme->GetFont(ThemeFont::Text));
    list->SetGroupColors(theme->GetColor(ThemeColour::PrimaryText), theme->GetColor(ThemeColour::SecondaryText));
    list->SetItemColors(theme->GetColor(ThemeColour::PrimaryText), theme->GetColor(ThemeColour::SecondaryText));
    list->SetGroupHilightedColor(theme->GetColor(ThemeColour::RowHover));
    list->SetGroupSelectedColor(NavSelectedRow());
    list->SetItemHilightedColor(theme->GetColor(ThemeColour::RowHover));
    list->SetItemSelectedColor(NavSelectedRow());
    list->SetGroupBitmaps(theme->GetBitmap(ThemeBitmap::GroupExpanded), theme->GetBitmap(ThemeBitmap::GroupCollapsed));
    list->ShowCount(showCount);
    list->SetSortFunction(NavigationOrder::PresenceComparator());
    list->SetPartitionFunction(NavigationOrder::PresencePartition());
}

void ChatNavigationPanel::ConfigureSearchList()
{
    ThemeProvider* theme = ThemeProvider::Instance();
    NavStyleScrolling(search_, content_->GetBackgroundColour());
    search_->SetItemPaddings(12, 5, 12, 5, 5, 5);
    search_->SetItemFonts(theme->GetFont(ThemeFont::ListName), wxNullFont, wxNullFont);
    search_->SetItemColors(theme->GetColor(ThemeColour::PrimaryText), theme->GetColor(ThemeColour::SecondaryText),
                           theme->GetColor(ThemeColour::White));
    search_->SetItemHilightedColor(theme->GetColor(ThemeColour::SearchRowHighlight));
    search_->SetItemSelectedColor(theme->GetColor(ThemeColour::SearchRowHighlight));
    search_->SetEmptyText(wxString::FromUTF8("抱歉，无匹配结果！"));
}

void ChatNavigationPanel::ConfigureServedList()
{
    ThemeProvider* theme = ThemeProvider::Instance();
    NavStyleScrolling(served_, content_->GetBackgroundColour());
    served_->SetItemPaddings(10, 18, 10, 18, 10, 10);
    served_->SetItemFonts(theme->GetFont(ThemeFont::ButtonText), wxNullFont);
    served_->SetItemColors(theme->GetColor(ThemeColour::PrimaryText), *wxRED);
    served_->SetItemHilightedColor(theme->GetColor(ThemeColour::RowHover));
    served_->SetItemSelectedColor(NavSelectedRow());
    served_->SetCloseBitmaps(theme->GetBitmap(ThemeBitmap::ListCloseNormal),
                             theme->GetBitmap(ThemeBitmap::ListCloseHover),
                             theme->GetBitmap(ThemeBitmap::ListClosePressed));
    served_->SetItemBadgeFont(theme->GetFont(ThemeFont::Text));
    served_->SetItemBadgeColor(theme->GetColor(ThemeColour::White));
    served_->SetItemStarBitmap(1, theme->GetBitmap(ThemeBitmap::StarMarked));
    served_->SetItemStarBitmap(0, theme->GetBitmap(ThemeBitmap::StarUnmarked));
    // The two variables are filled anew for each of the three states. When the theme has no
    // animation for a state, the setter is not called and the list keeps what it had.
    wxAnimation animation;
    std::vector<int> delays;
    if (theme->GetAnimation(ThemeAnimation::WritingNormal, animation, delays))
        served_->SetNormalAnimation(animation, delays);
    if (theme->GetAnimation(ThemeAnimation::WritingHighlighted, animation, delays))
        served_->SetHighlightAnimation(animation, delays);
    if (theme->GetAnimation(ThemeAnimation::WritingSelected, animation, delays))
        served_->SetSelectedAnimation(animation, delays);
    // The order depends on star and badge alone, not on the time of the last message. It reads the
    // item's own star state, which is why SetConversationStar writes the star to the item as well
    // as to the row data.
    served_->SetSortFunction([](const CloseListBoxItemBase& left, const CloseListBoxItemBase& right) {
        return NavigationOrder::ConversationBefore(left.GetStarState(), left.GetBadge(), right.GetStarState(),
                                                   right.GetBadge());
    });
}

void ChatNavigationPanel::ConfigureWorkOrderList()
{
    ThemeProvider* theme = ThemeProvider::Instance();
    NavStyleScrolling(workOrders_, content_->GetBackgroundColour());
    workOrders_->SetItemPaddings(10, 10, 10, 10, 10, 10);
    workOrders_->SetItemColors(*wxRED, wxNullColour);
    workOrders_->SetItemHilightedColor(theme->GetColor(ThemeColour::RowHover));
    workOrders_->SetItemSelectedColor(NavSelectedRow());
    workOrders_->SetItemBadgeFont(theme->GetFont(ThemeFont::Text));
    workOrders_->SetItemBadgeColor(theme->GetColor(ThemeColour::White));
}

void ChatNavigationPanel::ConfigureButtons()
{
    ThemeProvider* theme = ThemeProvider::Instance();
    // Per page: the picture of the plain and of the pressed button.
    const ThemeBitmap pageBitmaps[][2] = {{ThemeBitmap::NavMessagesNormal, ThemeBitmap::NavMessagesSelected},
                                          {ThemeBitmap::NavRecentNormal, ThemeBitmap::NavRecentSelected},
                                          {ThemeBitmap::NavFriendsNormal, ThemeBitmap::NavFriendsSelected},
                                          {ThemeBitmap::NavTeamNormal, ThemeBitmap::NavTeamSelected}};
    const wxColour label = theme->GetColor(ThemeColour::NavigationLabel);
    // Runs over buttons_ and indexes pageBitmaps with the same number, so the table needs a pair
    // of pictures for each button, in page order.
    for (unsigned int page = 0; page < buttons_.size(); ++page)
    {
        ChatNavButton* button = buttons_[page];
        button->SetBackgroundColour(button->GetParent()->GetBackgroundColour());
        BitmapLabelButtonRender& render = button->GetRender();
        render.SetLabelFont(theme->GetFont(ThemeFont::Text));
        render.SetLabelColor(label, label, label, label);
        render.SetLabelSpacing(12);
        render.SetLabelOrientation(wxVERTICAL);
        if (page == ConversationsPage)
            render.SetMargin(8, 16, 8, 8);
        else
            render.SetMargin(8, 8, 8, 8);
        const wxBitmap plain = theme->GetBitmap(pageBitmaps[page][0]);
        // The plain picture serves the first two states, so hovering does not change the button;
        // only the pressed state has a picture of its own.
        render.SetBitmaps(plain, plain, theme->GetBitmap(pageBitmaps[page][1]), wxNullBitmap);
        button->SetSelectedBitmap(theme->GetBitmap(ThemeBitmap::NavButtonBackground));
        // Font, spacing, margins and pictures were set after the button was created, so a best
        // size measured before would be out of date.
        button->InvalidateBestSize();
        button->Bind(wxEVT_BUTTON, &ChatNavigationPanel::OnButton, this);
        button->SetStatus(ChatNavButton::NormalStatus);
    }
    buttons_[ConversationsPage]->SetBadgeBitmap(theme->GetBitmap(ThemeBitmap::BadgeBackground));
    // Must name the page that the constructor shows at its end, since ShowPage itself never
    // touches the buttons.
    buttons_[RecentPage]->SetStatus(ChatNavButton::SelectedStatus);
    for (ChatNavButton* button : buttons_)
        button->Refresh();
}

// Runs at construction and again after ResetEverything has deleted the groups. Both groups have to
// be there before contacts arrive: UpdateFriendContact sends black-listed and default friends to
// them and names the black list when it inserts a further group.
void ChatNavigationPanel::AddFriendGroups()
{
    friends_->AddGroup(UserInfo::GetDefaultGroupName(), wxString::FromUTF8("我的好友"), nullptr, true);
    friends_->AddGroup(UserInfo::GetBlacklistGroupName(), wxString::FromUTF8("黑名单"), nullptr, true);
    friends_->ExpandGroup(UserInfo::GetDefaultGroupName());
}

// Recent, friend and team rows open a conversation on a double click, whereas served, work order
// and search rows act as soon as they are selected. The plain left-up on the served list is there
// for clicks that change no selection.
void ChatNavigationPanel::BindListEvents()
{
    recent_->Bind(VHEIGHT_LIST_BOX_ITEM_DCLICK, &ChatNavigationPanel::OnRecentDoubleClick, this);
    recent_->Bind(VHEIGHT_LIST_BOX_ITEM_RIGHT_UP, &ChatNavigationPanel::OnRecentRightUp, this);
    recent_->Bind(VHEIGHT_LIST_BOX_ITEM_STAR, &ChatNavigationPanel::OnRecentStar, this);
    friends_->Bind(GROUP_LIST_BOX_ITEM_DCLICK, &ChatNavigationPanel::OnFriendDoubleClick, this);
    friends_->Bind(GROUP_LIST_BOX_ITEM_RIGHT_UP, &ChatNavigationPanel::OnFriendRightUp, this);
    team_->Bind(GROUP_LIST_BOX_ITEM_DCLICK, &ChatNavigationPanel::OnTeamDoubleClick, this);
    team_->Bind(GROUP_LIST_BOX_ITEM_CLICK, &ChatNavigationPanel::OnTeamClick, this);
    search_->Bind(VHEIGHT_LIST_BOX_ITEM_SELECTED, &ChatNavigationPanel::OnSearchSelected, this);
    served_->Bind(CLOSE_LIST_BOX_ITEM_SELECTED, &ChatNavigationPanel::OnServedSelected, this);
    served_->Bind(wxEVT_LEFT_UP, &ChatNavigationPanel::OnServedClick, this);
    served_->Bind(CLOSE_LIST_BOX_ITEM_CLOSED, &ChatNavigationPanel::OnServedClosed, this);
    served_->Bind(CLOSE_LIST_BOX_ITEM_STAR, &ChatNavigationPanel::OnServedStar, this);
    workOrders_->Bind(CLOSE_LIST_BOX_ITEM_SELECTED, &ChatNavigationPanel::OnWorkOrderSelected, this);
}

// The panel leaves the MainUi modules before it is destroyed, so that MainUi does not keep a
// pointer to a window on its way out.
void ChatNavigationPanel::Close()
{
    MainUi::Instance()->RemoveModule(this);
    Destroy();
}

// ---- presence ----

void ChatNavigationPanel::FillStateBitmaps(bool connected)
{
    ThemeProvider* theme = ThemeProvider::Instance();
    const wxBitmap offline = theme->GetBitmap(ThemeBitmap::Offline);
    for (int state = 0; state <= 3; ++state)
        stateBitmaps_[state] = offline;
    stateBitmaps_[4] = connected ? theme->GetBitmap(ThemeBitmap::Busy) : offline;
    stateBitmaps_[5] = connected ? theme->GetBitmap(ThemeBitmap::Online) : offline;
    stateBitmaps_[6] = stateBitmaps_[5];
}

void ChatNavigationPanel::ApplyStateBitmaps()
{
    for (const auto& [state, bitmap] : stateBitmaps_)
    {
        recent_->SetItemStateBitmap(state, bitmap);
        friends_->SetItemStateBitmap(state, bitmap);
        team_->SetItemStateBitmap(state, bitmap);
        served_->SetItemStateBitmap(state, bitmap);
        workOrders_->SetItemStateBitmap(state, bitmap);
    }
}

// Losing the connection changes the pictures and also sets the rows to offline. Coming back
// restores only the pictures: the greyed rows keep their offline state until a change of their
// contact sets it again, since nothing remembers what they showed before.
void ChatNavigationPanel::ApplyPresence(bool connected)
{
    FillStateBitmaps(connected);
    ApplyStateBitmaps();
    if (connected)
        return;
    GreyAllRows();
}

void ChatNavigationPanel::GreyAllRows()
{
    for (unsigned int row = 0; row < recent_->GetCount(); ++row)
        recent_->SetItemState(row, UserStatus::Offline);
    // Group lists address a row by id rather than by position, so their rows are walked group by
    // group instead of counted.
    for (GroupListBox* list : {friends_, team_})
        NavForEachGroupRow(list, [list](long id) { list->SetItemState(id, UserStatus::Offline); });
    for (unsigned int row = 0; row < served_->GetCount(); ++row)
        served_->SetItemState(row, UserStatus::Offline);
    served_->Refresh();
    recent_->Refresh();
    friends_->Refresh();
    team_->Refresh();
}

// ---- finding rows ----

int ChatNavigationPanel::FindRow(const CloseListBox* list, const wxString& jid)
{
    for (unsigned int row = 0; row < list->GetCount(); ++row)
    {
        const MessageDequeClientData* data = NavRowData(list, row);
        if (data && data->GetKey() == jid)
            return static_cast<int>(row);
    }
    return -1;
}

int ChatNavigationPanel::FindRow(const VHeightListBox* list, const wxString& jid)
{
    for (unsigned int row = 0; row < list->GetCount(); ++row)
    {
        const wxClientData* data = list->GetItemData(row);
        // A row without usable data reads as an empty jid; without the second test a search for an
        // empty jid would match such a row.
        if (NavRowJid(data) == jid && !jid.empty())
            return static_cast<int>(row);
    }
    return -1;
}

// The list compares client data, not strings, so a temporary probe carries the jid into the
// comparison. Two empty jids do not count as equal, for the same reason as in the recent list. The
// answer is a row id or InvalidId, not a position.
long ChatNavigationPanel::FindRow(GroupListBox* list, const wxString& group, const wxString& jid)
{
    const MessageDequeClientData probe(jid);
    return list->FindItem(group, &probe, [](const wxClientData* left, const wxClientData* right) {
        const wxString leftJid = NavRowJid(left);
        return !leftJid.empty() && leftJid == NavRowJid(right);
    });
}

// Takes a signed row so that the -1 of a failed FindRow can be passed straight in and comes out as
// null.
MessageDequeClientData* ChatNavigationPanel::RecentData(int row) const
{
    if (row < 0 || static_cast<unsigned int>(row) >= recent_->GetCount())
        return nullptr;
    return dynamic_cast<MessageDequeClientData*>(recent_->GetItemData(static_cast<unsigned int>(row)));
}

// ---- opening conversations ----

bool ChatNavigationPanel::ShowChatDialog(unsigned int recentRow, const wxString& jid, bool bringToFront)
{
    if (!conversations_)
        return false;
    const std::shared_ptr<UserInfo> contact = UserManager::Instance()->GetUser(jid);
    if (!contact || contact->Blacklisted())
        return false;
    const int source = recentRow == NoRow ? FindRow(recent_, jid) : static_cast<int>(recentRow);
    // This is the one path that passes true for selectFirst, so the first conversation opened this
    // way also brings up its page and becomes the active one.
    return OpenConversation(jid, PendingOf(RecentData(source)), bringToFront, true,
                            "ShowChatDialog:无法和用户进行聊天:");
}

// Refuses a contact that has no row under its present friend group. The queued messages come from
// the recent row when there is one and otherwise from the friend row, never from both, so a
// message held in both places is not delivered twice.
bool ChatNavigationPanel::ShowChatDialogFromFriends(int, const wxString& jid)
{
    if (!conversations_)
        return false;
    const std::shared_ptr<UserInfo> contact = UserManager::Instance()->GetUser(jid);
    if (!contact || contact->Blacklisted())
        return false;
    const long friendRow = friendRows_->Find(contact->GetGroup(), jid);
    if (friendRow == GroupListBox::InvalidId)
        return false;
    const MessageDequeClientData* source = RecentData(FindRow(recent_, jid));
    if (!source)
        source = dynamic_cast<const MessageDequeClientData*>(friends_->GetItemData(friendRow));
    return OpenConversation(jid, PendingOf(source), true, false, "ShowChatDialogFromFriends:无法和用户进行聊天: ");
}

// Works as its counterpart for friends does, but looks for the row under the contact's team group
// name and falls back to the messages held by the team row.
bool ChatNavigationPanel::ShowChatDialogFromTeam(int, const wxString& jid)
{
    if (!conversations_)
        return false;
    const std::shared_ptr<UserInfo> contact = UserManager::Instance()->GetUser(jid);
    if (!contact || contact->Blacklisted())
        return false;
    const long teamRow = teamRows_->Find(contact->GetTeamGroupName(), jid);
    if (teamRow == GroupListBox::InvalidId)
        return false;
    const MessageDequeClientData* source = RecentData(FindRow(recent_, jid));
    if (!source)
        source = dynamic_cast<const MessageDequeClientData*>(team_->GetItemData(teamRow));
    return OpenConversation(jid, PendingOf(source), true, false, "ShowChatDialogFromTeam:无法和用户进行聊天: ");
}

// Hands over no queued messages and asks for neither a recent nor a friend row, so it also works
// for a peer that no list shows. Registering the peer is up to the caller, as OpenConversation
// with a single argument does.
void ChatNavigationPanel::ShowChatDialogFromSearch(const wxString& jid)
{
    if (conversations_)
        OpenConversation(jid, {}, true, false, "ShowChatDialogFromSearch:无法和用户进行聊天:");
}

// The messages are copied, so the row keeps its own. The copy also outlives the row, which matters
// because opening a conversation may change the lists while the messages still wait for delivery.
std::deque<Message> ChatNavigationPanel::PendingOf(const MessageDequeClientData* data) const
{
    return data ? data->GetMessages() : std::deque<Message>();
}

// Tries to select an existing conversation first and creates one only when that fails, so a second
// request for the same peer does not open it twice. Messages are delivered after either step,
// because DeliverMessages finds the conversation by its jid. The failure text is logged with the
// jid when creation fails, and nothing else has changed here by then.
bool ChatNavigationPanel::OpenConversation(const wxString& jid, std::deque<Message> pending, bool bringToFront,
                                           bool selectFirst, const char* failure)
{
    // An empty queue has nothing to deliver; handing it over would only ring the window.
    auto deliver = [this, &jid, &pending] {
        if (owner_)
            owner_->ApplyEnterModeFlag();
        if (!pending.empty())
            conversations_->DeliverMessages(jid, pending);
    };
    // For an existing conversation the work ends in this branch: the served count did not change,
    // so it is not reported again.
    if (conversations_->SelectConversation(jid, bringToFront))
    {
        deliver();
        if (bringToFront)
            BringWindowToFront();
        return true;
    }
    // A new conversation always asks for the newest messages, also when a buyer's live message
    // opens it out of sight: the panel leaves out what it already shows.
    if (!conversations_->InsertConversation(jid, true, bringToFront))
    {
        NavLogger().Info(wxString::FromUTF8(failure) + jid);
        return false;
    }
    deliver();
    if (bringToFront)
        BringWindowToFront();
    // Reported only after a successful insertion, when the new conversation can be counted.
    if (owner_)
        owner_->ReportServedCount();
    // Only the very first served row pulls the view over. With a count of 1 row 0 is the new one,
    // so the page, the selection and the active conversation are set together; with 2 or more the
    // merchant keeps what is open. The activation is called directly rather than left to a
    // selection event.
    if (selectFirst && served_->GetCount() == 1)
    {
        SelectNavButton(ConversationsPage);
        ShowPage(ConversationsPage);
        served_->SetSelection(0);
        conversations_->ActivateConversation(0, served_);
    }
    return true;
}

void ChatNavigationPanel::BringWindowToFront()
{
    // Null when the panel does not sit in a top-level window, and then there is nothing to raise.
    auto* window = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(this));
    if (!window)
        return;
    // Restoring waits until the current event is done. The call is queued on the window itself, so
    // it is dropped along with the window if that is destroyed first.
    if (window->IsIconized())
        window->CallAfter([window] { window->Iconize(false); });
    WindowStacking::BringToFront(*window);
}

// ShowPage does not mark a button and SelectNavButton does not change the page, so the two are
// called as a pair; with one of them missing, the strip and the content would disagree.
void ChatNavigationPanel::SwitchToConversations()
{
    recent_->Refresh();
    SelectNavButton(ConversationsPage);
    ShowPage(ConversationsPage);
}

// ---- pages ----

void ChatNavigationPanel::HideAllPages()
{
    for (wxWindow* list : std::initializer_list<wxWindow*>{recent_, friends_, team_, search_, workOrders_})
        list->Hide();
    conversationSizer_->ShowItems(false);
    emptySizer_->ShowItems(false);
}

// Remembers the page being left, so that closing the search can return to it. The argument is
// passed by value and has to stay so: callers pass previousPage_ itself, which is overwritten
// here. Searching from the recent page and clearing the text calls this with the recent page,
// after which currentPage_ is recent again and previousPage_ is the search page.
void ChatNavigationPanel::ShowPage(unsigned int page)
{
    HideAllPages();
    switch (page)
    {
    case ConversationsPage:
        // Shows the list itself and not its whole sizer, which would bring up the work order line
        // and text as well. Without rows the text saying that no conversation is going on takes
        // the place of the list.
        if (served_->GetCount() > 0)
            served_->Show();
        else
            emptySizer_->ShowItems(true);
        break;
    case RecentPage:
        recent_->Show();
        recent_->Refresh();
        break;
    case FriendsPage:
        friends_->Show();
        break;
    case TeamPage:
        team_->Show();
        break;
    case SearchPage:
        search_->Show();
        break;
    default:
        break;
    }
    previousPage_ = currentPage_;
    currentPage_ = page;
    Refresh();
    content_->Layout();
    Layout();
}

// Swaps between the served list and the empty text after rows came or went. It leaves
// previousPage_ alone and does nothing on other pages, so a conversation arriving during a search
// neither closes the results nor spoils the way back.
void ChatNavigationPanel::ShowPage()
{
    if (currentPage_ != ConversationsPage)
        return;
    const bool rows = served_->GetCount() > 0;
    served_->Show(rows);
    emptySizer_->ShowItems(!rows);
    content_->Layout();
}

// Resets the whole strip before marking one button, so two are never marked at once. A page number
// beyond the strip is allowed and leaves no button marked.
void ChatNavigationPanel::SelectNavButton(unsigned int page)
{
    for (ChatNavButton* button : buttons_)
        button->SetStatus(ChatNavButton::NormalStatus);
    if (page < buttons_.size())
        buttons_[page]->SetStatus(ChatNavButton::SelectedStatus);
    for (ChatNavButton* button : buttons_)
        button->Refresh();
}

void ChatNavigationPanel::OnButton(wxCommandEvent& event)
{
    for (unsigned int page = 0; page < buttons_.size(); ++page)
    {
        // The buttons carry no ids of their own, so the sender's position in buttons_ tells which
        // page was asked for.
        if (event.GetEventObject() != buttons_[page])
            continue;
        buttons_[page]->SetFocus();
        SelectNavButton(page);
        ShowPage(page);
        return;
    }
}

// ---- routing of wheel, scroll and keys ----

int ChatNavigationPanel::FilterScrollEvent(wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    OwnerDrawScrolledWindow* pages[] = {recent_, friends_, team_, search_};
    if (type == wxEVT_MOUSEWHEEL)
    {
        // The wheel goes to the list that is shown, whichever window the event was sent to. The
        // served list is not in the array but is the fallback, which covers the conversations
        // page.
        for (OwnerDrawScrolledWindow* list : pages)
            if (list->IsShown())
                return list->ProcessMouseWheel(static_cast<wxMouseEvent&>(event));
        return served_->ProcessMouseWheel(static_cast<wxMouseEvent&>(event));
    }
    if (type == wxEVT_SCROLLWIN_LINEUP || type == wxEVT_SCROLLWIN_LINEDOWN || type == wxEVT_SCROLLWIN_PAGEUP ||
        type == wxEVT_SCROLLWIN_PAGEDOWN)
    {
        auto& scroll = static_cast<wxScrollWinEvent&>(event);
        // Unlike the wheel, a scroll event belongs to the list that sent it, so the sender decides
        // here and not visibility. An event from a window outside the array goes to the served
        // list.
        for (OwnerDrawScrolledWindow* list : pages)
            if (event.GetEventObject() == list)
                return list->ProcessScrollWinLine(scroll);
        return served_->ProcessScrollWinLine(scroll);
    }
    if (type == wxEVT_KEY_DOWN && search_->IsShown())
        return search_->ProcessKeyDown(static_cast<wxKeyEvent&>(event));
    return -1;
}

// Lets the keys work on the results while the cursor stays in the search field. Both conditions
// are needed: without shown results, or with the focus elsewhere, the key goes its normal way.
int ChatNavigationPanel::HandleSearchFocus(wxKeyEvent& event)
{
    if (owner_ && search_->IsShown() && owner_->IsContactSearchFocused())
        return search_->ProcessKeyDown(event);
    return -1;
}

// ---- list events ----

void ChatNavigationPanel::OnRecentDoubleClick(VHeightListBoxEvent& event)
{
    const MessageDequeClientData* data = RecentData(static_cast<int>(event.GetItem()));
    // The event's row is passed along, which spares ShowChatDialog the search for it. The page
    // changes only when a conversation was opened, so a refused contact leaves the merchant where
    // he was.
    if (data && ShowChatDialog(event.GetItem(), data->GetKey(), true))
        SwitchToConversations();
}

// Only asks for the opposite mark: 0 asks for 1, and any other value asks for 0. The row is left
// as it is; its star changes when a star mark notice comes in through OnIqNotice, so a request
// that fails leaves no wrong star behind.
void ChatNavigationPanel::OnRecentStar(VHeightListBoxEvent& event)
{
    const MessageDequeClientData* data = RecentData(static_cast<int>(event.GetItem()));
    if (data && transcation_)
        transcation_->UpdateStarMark(data->GetKey(), data->GetStarState() == 0 ? 1 : 0);
}

void ChatNavigationPanel::OnRecentRightUp(VHeightListBoxEvent& event)
{
    const MessageDequeClientData* data = RecentData(static_cast<int>(event.GetItem()));
    if (data)
        PopUpContactMenu(UserManager::Instance()->GetUser(data->GetKey()), true);
}

// An event without a valid row id comes from a group header or empty space and opens nothing. The
// group is not taken from the event, as ShowChatDialogFromFriends reads it from the registry.
void ChatNavigationPanel::OnFriendDoubleClick(GroupListBoxEvent& event)
{
    if (event.GetItem() == GroupListBox::InvalidId)
        return;
    const wxString jid = NavRowJid(friends_->GetItemData(event.GetItem()));
    if (!jid.empty() && ShowChatDialogFromFriends(0, jid))
        SwitchToConversations();
}

void ChatNavigationPanel::OnFriendRightUp(GroupListBoxEvent& event)
{
    if (event.GetItem() == GroupListBox::InvalidId)
        return;
    const wxString jid = NavRowJid(friends_->GetItemData(event.GetItem()));
    if (!jid.empty())
        PopUpContactMenu(UserManager::Instance()->GetUser(jid), false);
}

void ChatNavigationPanel::OnTeamDoubleClick(GroupListBoxEvent& event)
{
    if (event.GetItem() == GroupListBox::InvalidId)
        return;
    const wxString jid = NavRowJid(team_->GetItemData(event.GetItem()));
    if (!jid.empty() && ShowChatDialogFromTeam(0, jid))
        SwitchToConversations();
}

// Here the event without a row id is the wanted one: a click on the group header. The tip appears
// only when the group stands open and has no member, so collapsing a group or opening one with
// colleagues shows nothing.
void ChatNavigationPanel::OnTeamClick(GroupListBoxEvent& event)
{
    if (event.GetItem() != GroupListBox::InvalidId)
        return;
    wxString group = event.GetGroup();
    if (team_->IsExpanded(group) && team_->GetFirstItem(group) == GroupListBox::InvalidId)
        ShowTeamTip(group);
}

void ChatNavigationPanel::ShowTeamTip(const wxString& group)
{
    const wxString text = NavTeamTipText(group);
    if (text.empty())
        return;
    const wxString address = ClientConfig::Instance()->GetKorvexHttpServer().GetFullServer() + "/users/sub_accounts";
    const wxString html = text + "<br/><br/><div style='text-align:center'><a class='link' target='_blank' "
                                 "style='color:#09c' href='" +
                          address + "'>" + wxString::FromUTF8("去创建子账号并授权账号 >>") + "</a></div>";
    // Replaces the tip of an earlier click, so the panel holds one at a time.
    teamTip_.reset(new UserTipDialog(GetParent()));
    teamTip_->SetMessage(html);
    teamTip_->SetSecondButtonLabel(wxString::FromUTF8("关闭"));
    // ShowModal runs its own event loop, in which teamTip_ may be reset or replaced. This second
    // reference keeps the dialog alive until the call has returned.
    const wxSharedPtr<UserTipDialog> tip = teamTip_;
    // A tipRunner_, when set, takes the place of the modal loop and gets the dialog together with
    // its text.
    if (tipRunner_)
        tipRunner_(*tip, html);
    else
        tip->ShowModal();
}

// The jid is copied out of the row before anything else happens, because the pages change below.
// Focus moves to the served list and the results close even if the conversation then cannot be
// opened; in that case the merchant is back on the page from which he searched.
void ChatNavigationPanel::OnSearchSelected(VHeightListBoxEvent& event)
{
    const wxString jid = NavSearchRowJid(search_, event.GetItem());
    if (jid.empty())
        return;
    served_->SetFocus();
    if (currentPage_ == SearchPage)
        ShowPage(previousPage_);
    if (ShowChatDialog(NoRow, jid, true))
        SwitchToConversations();
}

void ChatNavigationPanel::OnServedSelected(CloseListBoxEvent& event)
{
    if (conversations_)
        conversations_->ActivateConversation(static_cast<int>(event.GetItem()), served_);
}

// A click on the row already selected sends no selection, yet the merchant looks at that
// conversation: its badge goes all the same, once the list has handled the click.
void ChatNavigationPanel::OnServedClick(wxMouseEvent& event)
{
    event.Skip();
    CallAfter([this] {
        if (conversations_)
            conversations_->MarkCurrentSeen();
    });
}

void ChatNavigationPanel::OnServedClosed(CloseListBoxEvent& event)
{
    // Read first: the owner's answer may reset the rows.
    const MessageDequeClientData* data = NavRowData(served_, event.GetItem());
    const wxString jid = data ? data->GetKey() : wxString();
    if (owner_)
        owner_->CloseConversationRow(static_cast<int>(event.GetItem()));
    // A count of 1 is taken as the closed row itself still standing in the list, so this was the
    // last conversation. The count is read after the owner has dealt with the row.
    if (owner_ && served_->GetCount() == 1)
        owner_->LastConversationGone();
    // Comes last and uses the copied jid, since the row and its data may be gone by now.
    directory_.Remove(jid);
}

void ChatNavigationPanel::OnServedStar(CloseListBoxEvent& event)
{
    const MessageDequeClientData* data = NavRowData(served_, event.GetItem());
    if (data && transcation_)
        transcation_->UpdateStarMark(data->GetKey(), data->GetStarState() == 0 ? 1 : 0);
}

void ChatNavigationPanel::OnWorkOrderSelected(CloseListBoxEvent& event)
{
    // The served list gives up its selection first, so that it does not mark one conversation
    // while the work order list opens another.
    served_->ClearSelection();
    served_->Refresh();
    if (conversations_)
        conversations_->ActivateConversation(static_cast<int>(event.GetItem()), workOrders_);
}

// Remembers the contact because the menu command carries only an id. It stays in pending_ after
// the menu has closed, since RemoveContactFromGroup still needs it when the answer to a friend or
// black-list request arrives. The recent and the friend list offer different entries, and a
// contact without entries gets no menu.
void ChatNavigationPanel::PopUpContactMenu(const std::shared_ptr<UserInfo>& contact, bool recent)
{
    if (!contact)
        return;
    pending_ = contact;
    const std::vector<NavigationContactMenu::Entry> entries =
        recent ? NavigationContactMenu::RecentEntries(*contact) : NavigationContactMenu::FriendEntries(*contact);
    if (entries.empty())
        return;
    wxMenu menu;
    for (const NavigationContactMenu::Entry& entry : entries)
        menu.Append(entry.id, entry.text);
    PopupMenu(&menu);
}

void ChatNavigationPanel::OnMenu(wxCommandEvent& event)
{
    RunMenuEntry(event.GetId());
}

// Without a remembered contact or a channel to the server the command is dropped without a
// message.
void ChatNavigationPanel::RunMenuEntry(int id)
{
    if (pending_ && transcation_)
        NavigationContactMenu::Run(id, *pending_, *transcation_);
}

// ---- the bus ----

bool ChatNavigationPanel::Update(UiParam* param)
{
    return OnUiUpdate(param);
}

// Handles the commands that concern the column and answers false for each of them as well as for
// the unknown ones. The parameter must not be null.
bool ChatNavigationPanel::OnUiUpdate(UiParam* param)
{
    switch (param->GetCommand())
    {
    case UI_CMD_USER_CHANGED:
        OnUserChanged(UserPayload::ReadFrom(*param).jid);
        return false;
    case UI_CMD_LOGGED_OUT:
        ResetEverything();
        return false;
    case UI_CMD_DISCONNECTED:
        ApplyPresence(false);
        return false;
    case UI_CMD_RECONNECTED:
        // The pictures come back at once, while the contacts are asked for anew, because what
        // changed during the break is not known here.
        ApplyPresence(true);
        IMClient::Instance()->QueryRecentContacts();
        return false;
    case UI_CMD_SERVER_NOTICE:
        // A notice that comes in another parameter type is ignored instead of being cast blindly.
        if (auto* notice = dynamic_cast<UiParamXmppIqNotice*>(param))
            OnIqNotice(*notice);
        return false;
    case CHAT_CMD_SHOW:
        EnsureSaleTeams();
        return false;
    case CHAT_CMD_OPEN:
        OpenConversation(UserPayload::ReadFrom(*param).jid);
        return false;
    default:
        return false;
    }
}

// The merchant's own account gets no row, and neither does a jid the registry does not know. The
// three updates after that are independent: each decides by itself whether the contact belongs in
// its list, so one contact may have a row in all of them.
void ChatNavigationPanel::OnUserChanged(const wxString& jid)
{
    if (UserManager::Instance()->IsCurrentUser(jid))
        return;
    const std::shared_ptr<UserInfo> contact = UserManager::Instance()->GetUser(jid);
    if (!contact)
        return;
    InsertRecentContact(jid, contact);
    UpdateFriendContact(jid, contact);
    UpdateTeamContact(jid, contact);
}

// Makes sure that an otherwise bare team page offers the two sale groups, whose empty headers lead
// to the tip in OnTeamClick. With no group both are added; with only "售前" just "售后" is; with one
// other group both join it. Two or more groups are left as they are.
void ChatNavigationPanel::EnsureSaleTeams()
{
    if (team_->GetGroupCount() > 1)
        return;
    for (const char* name : {"售前", "售后"})
    {
        const wxString group = wxString::FromUTF8(name);
        if (team_->ContainsGroup(group))
            continue;
        team_->AddGroup(group, group, nullptr, true);
    }
}

void ChatNavigationPanel::SetConversationStar(const wxString& jid, int star)
{
    const int row = FindRow(served_, jid);
    if (row < 0)
        return;
    // The star is kept in two places: the item's state is what the sort function reads, while the
    // row data is what OnServedStar reads to work out the next mark. Changing only one would make
    // the two disagree.
    served_->SetItemStarState(static_cast<unsigned int>(row), star);
    if (MessageDequeClientData* data = NavRowData(served_, static_cast<unsigned int>(row)))
        data->SetStarState(star);
    served_->Refresh();
}

void ChatNavigationPanel::OpenConversation(const wxString& jid)
{
    // The peer is registered first, so that a jid known only from outside has a record by the time
    // its conversation opens. The page is switched below in any case, whether or not that
    // succeeds.
    if (!jid.empty())
        UserManager::Instance()->AddUser(jid);
    ShowChatDialogFromSearch(jid);
    SelectNavButton(ConversationsPage);
    ShowPage(ConversationsPage);
}

// Only star mark notices count here. Their payload type is named after the black list, but its map
// is read as jid to star mark. The cast and the check of the data come before the loop, so an
// incomplete notice changes no row.
void ChatNavigationPanel::OnIqNotice(UiParamXmppIqNotice& param)
{
    const IQNotice* notice = param.GetNotice();
    if (!notice || notice->GetType() != IQNotice::NOTICENAME_STARMARK)
        return;
    const auto data = std::dynamic_pointer_cast<IQNoticeDataBlackList>(notice->GetData());
    if (!data || !data->IsIqNoticeDataOk())
        return;
    for (const auto& [jid, status] : data->MapUsrJidStatus())
        SetStarMark(jid, LeadingNumber(status));
}

// Reads the digits at the front and ignores the rest: "1" gives 1, "12ab" gives 12, while "", "ab"
// and "-1" give 0. Of "1234567890" only the first nine digits count, giving 123456789.
int ChatNavigationPanel::LeadingNumber(const wxString& text)
{
    long value = 0;
    size_t digits = 0;
    while (digits < text.length() && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    // Capped at nine digits: a star mark is 0 or 1, and nothing longer may overflow.
    if (digits == 0 || !text.Left(std::min<size_t>(digits, 9)).ToLong(&value))
        return 0;
    return static_cast<int>(value);
}

// ---- search ----

void ChatNavigationPanel::OnSearch(const wxString& text, bool hintShown)
{
    if (text.empty() || hintShown)
    {
        if (currentPage_ == SearchPage)
            ShowPage(previousPage_);
        return;
    }
    ShowSearchResults(text);
}

void ChatNavigationPanel::ShowSearchResults(const wxString& text)
{
    recentSnapshot_ = UserManager::Instance()->GetRecentContacts();
    const std::vector<SearchUserInfo> hits = RecentContactSearch::Find(recentSnapshot_, text);
    // Done only on entering the search. Typing "a" on the recent page stores that page in
    // previousPage_; for "ab" the block is skipped, since running it again would store the search
    // page as the way back.
    if (currentPage_ != SearchPage)
    {
        HideAllPages();
        search_->Show();
        previousPage_ = currentPage_;
        currentPage_ = SearchPage;
        Refresh();
        content_->Layout();
        Layout();
    }
    // The rows are rebuilt for each change of the text, so no hit of a former text remains. Each
    // new row takes its jid along as client data, which OnSearchSelected reads back.
    search_->DeleteAllItems();
    for (const SearchUserInfo& hit : hits)
    {
        const unsigned int row =
            search_->AddItem(hit.GetDisplayName(), 0, new wxStringClientData(hit.GetUserJid()));
        search_->SetItemSubTitleText(row, wxString());
    }
    // Row 0 exists only when something was found; without hits the list is left with its empty
    // text.
    if (!hits.empty())
        search_->SetHighlightItem(0);
    search_->UpdateItems();
    search_->Refresh();
}

// ---- resets ----

void ChatNavigationPanel::ResetConversations(unsigned int page)
{
    recentSnapshot_.clear();
    pending_.reset();
    served_->DeleteAll();
    workOrders_->DeleteAll();
    ShowPage(page);
    SelectNavButton(page);
    directory_.RemoveAll();
    if (wxWindow* window = wxGetTopLevelParent(this))
        window->Refresh();
}

// Brings the column back to its state before any contact arrived, as a logout needs. Each list is
// emptied together with its lookup, because row ids recorded for deleted rows would otherwise be
// found for the next merchant. The two fixed friend groups are made again at once, whereas team
// groups come back with their members or through EnsureSaleTeams.
void ChatNavigationPanel::ResetEverything()
{
    recentSnapshot_.clear();
    pending_.reset();
    served_->DeleteAll();
    workOrders_->DeleteAll();
    recent_->DeleteAllItems();
    recentJids_.clear();
    search_->DeleteAllItems();
    friends_->DeleteAllGroups();
    friendRows_->Clear();
    AddFriendGroups();
    team_->DeleteAllGroups();
    teamRows_->Clear();
    // Sets the recent page by hand, with the same bookkeeping as ShowPage, and marks its button
    // further down so that strip and content agree.
    HideAllPages();
    recent_->Show();
    previousPage_ = currentPage_;
    currentPage_ = RecentPage;
    Refresh();
    content_->Layout();
    Layout();
    SelectNavButton(RecentPage);
    directory_.RemoveAll();
}

// ---- rows ----

void ChatNavigationPanel::InsertRecentContact(const wxString& jid, const std::shared_ptr<UserInfo>& contact)
{
    if (!contact || !contact->RecentContacted() || contact->GetGuessedIdType() == AccountKind::Staff)
        return;
    // The set of known jids answers for a new contact without walking the list, which counts when
    // a long contact list is loaded one by one. A known jid still needs the walk, since sorting
    // moves rows and no position is stored.
    int row = recentJids_.count(jid) != 0 ? FindRow(recent_, jid) : -1;
    if (row < 0)
    {
        auto* data = new MessageDequeClientData(jid);
        // Time and star are set before the row goes in, because InsertSortedItem picks its place
        // at that moment.
        data->SetTime(contact->GetLastChatTime());
        data->SetStarState(contact->GetStarMark());
        row = static_cast<int>(recent_->InsertSortedItem(contact->GetDisplayName(), 0, data));
        recentJids_.insert(jid);
    }
    FillRecentRow(static_cast<unsigned int>(row), jid, contact);
    SetRecentStar(static_cast<unsigned int>(row), jid, contact->GetStarMark());
}

// The given row is only a guess: it is used if it still holds the jid, and otherwise the list is
// searched. An outdated guess thus costs time but never changes another contact's row.
int ChatNavigationPanel::FindRecentRow(const wxString& jid, unsigned int likely) const
{
    if (likely < recent_->GetCount() && NavRowJid(recent_->GetItemData(likely)) == jid)
        return static_cast<int>(likely);
    return FindRow(recent_, jid);
}

// Fills the row from the registry's record. The last message is put together as a local Message,
// so parsing a buyer's link again changes the text shown and not the record.
void ChatNavigationPanel::FillRecentRow(unsigned int row, const wxString& jid, const std::shared_ptr<UserInfo>& contact)
{
    recent_->SetItemText(row, contact->GetDisplayName());
    recent_->SetHasUnReadMsg(row, contact->GetHasUnReadMsg());
    recent_->SetItemState(row, contact->GetXmppShow());
    Message last = NavigationRowText::FromLastChat(*contact);
    if (last.GetIsIllegalLink() && contact->GetGuessedIdType() == AccountKind::Buyer)
        last.ReParseIllegalLink(last.GetContent());
    recent_->SetItemSubTitleText(row, NavigationRowText::TimeText(last));
    recent_->SetSubTtitleUseTimeShow(row, true);
    recent_->SetItemSubText(row, NavigationRowText::LastMessageText(last, jid, contact));
}

void ChatNavigationPanel::SetRecentStar(unsigned int row, const wxString& jid, int starMark)
{
    // The served row gets the star first, and does so even when the recent row turns out to be
    // gone.
    SetConversationStar(jid, starMark);
    // The row is checked, and looked up again only when it moved.
    const int found = FindRecentRow(jid, row);
    if (found < 0)
        return;
    row = static_cast<unsigned int>(found);
    if (auto* data = dynamic_cast<MessageDequeClientData*>(recent_->GetItemData(row)))
        data->SetStarState(starMark);
    recent_->SetItemStarState(row, starMark);
    recent_->Refresh();
}

// Takes a message into the record and the recent row. A message not meant for the recent list
// leaves the last time and text untouched, yet it can still give its contact a first row.
void ChatNavigationPanel::UpdateRecentContact(const wxString& jid, const Message& message)
{
    const std::shared_ptr<UserInfo> contact = UserManager::Instance()->GetUser(jid);
    const bool shown = message.GetShowRecentMessage();
    if (contact && shown)
    {
        // The record is written before the rows: a new row is built from the record by
        // InsertRecentContact, not from the message, and would otherwise show the chat before this
        // one.
        contact->SetLastChatSenderJid(NavigationRowText::Writer(message));
        contact->SetLastChatTime(message.GetTime());
        contact->SetLastChatContent(message.GetContent());
    }
    const int row = FindRow(recent_, jid);
    if (row >= 0)
    {
        if (shown)
        {
            const auto at = static_cast<unsigned int>(row);
            // The row data keeps a time of its own beside the text shown, so both have to follow
            // the message.
            if (auto* data = dynamic_cast<MessageDequeClientData*>(recent_->GetItemData(at)))
                data->SetTime(message.GetTime());
            recent_->SetItemSubTitleText(at, NavigationRowText::TimeText(message));
            recent_->SetSubTtitleUseTimeShow(at, true);
            recent_->SetItemSubText(at, NavigationRowText::LastMessageText(message, jid, contact));
        }
    }
    else if (contact)
    {
        // InsertRecentContact turns away a contact that does not count as recently contacted, so
        // the record is brought up to date first.
        contact->UpdateRecentContact();
        InsertRecentContact(jid, contact);
    }
    recent_->Refresh();
}

// Changes only a friend row that already exists; adding one is up to UpdateFriendContact. Contacts
// in the anonymous or a special group are left out, as they are there.
void ChatNavigationPanel::UpdateGroupContact(const wxString& jid, const Message& message)
{
    const std::shared_ptr<UserInfo> contact = UserManager::Instance()->GetUser(jid);
    if (!contact || contact->InAnonymousGroup() || contact->InSpecialGroup())
        return;
    const long id = friendRows_->Find(contact->GetGroup(), jid);
    if (id == GroupListBox::InvalidId || !message.GetShowRecentMessage())
        return;
    friends_->SetItemTextDesc(id, NavigationRowText::TimeText(message));
    friends_->SetItemTextDescTimeShow(id, true);
    friends_->SetItemSubText(id, NavigationRowText::LastMessageText(message, jid, contact));
    friends_->Refresh();
}

// Creates or refreshes the contact's friend row. Colleagues are turned away here because they
// belong to the team list, and anonymous or special groups have no place among the friends.
void ChatNavigationPanel::UpdateFriendContact(const wxString& jid, const std::shared_ptr<UserInfo>& contact)
{
    if (!contact || contact->InAnonymousGroup() || contact->InSpecialGroup() || contact->InTeamGroup())
        return;
    const wxString group = contact->GetGroup();
    // A group met for the first time is created before the row is looked for. The black list is
    // named as the reference for its place among the groups.
    if (!friends_->ContainsGroup(group))
        friends_->InsertGroup(UserInfo::GetBlacklistGroupName(), group, group, nullptr);
    long id = friendRows_->Find(group, jid);
    if (id == GroupListBox::InvalidId)
    {
        // The black list is tested before the default group, so a blocked contact never lands
        // among the friends. Any other contact goes under its own group name.
        wxString target = group;
        if (contact->Blacklisted())
            target = UserInfo::GetBlacklistGroupName();
        else if (contact->InDefaultFriendGroup())
            target = UserInfo::GetDefaultGroupName();
        auto* data = new MessageDequeClientData(jid);
        id = friends_->AddItem(target, wxString(), 0, data, wxString());
        // A refused row did not take the data over, so it is freed here. Recording comes after
        // this test, which keeps invalid ids out of the index.
        if (id == GroupListBox::InvalidId)
        {
            delete data;
            return;
        }
        friendRows_->Record(jid, id);
    }
    FillFriendRow(id, contact);
    friends_->Refresh();
}

void ChatNavigationPanel::FillFriendRow(long id, const std::shared_ptr<UserInfo>& contact)
{
    wxString text = contact->GetDisplayName();
    // In the default team group the shop name is cut off: "shop:anna" shows as "anna", and "a:b:c"
    // as "b:c", since only the part up to the first colon goes.
    if (contact->GetGroup() == UserInfo::GetDefaultTeamName() && text.Find(':') != wxNOT_FOUND)
        text = text.AfterFirst(':');
    friends_->SetItemText(id, text);
    friends_->SetItemState(id, contact->GetXmppShow());
    // The default date stands for a contact without any chat, which would otherwise show a
    // meaningless time. A black-listed contact shows no last message either, in keeping with
    // MoveRow.
    if (!contact->Blacklisted() && contact->GetLastChatTime() != UserInfo::GetDefaultDateTime())
        ApplyLastChat(id, contact->GetUserJid(), contact);
}

void ChatNavigationPanel::ApplyLastChat(long id, const wxString& jid, const std::shared_ptr<UserInfo>& contact)
{
    const Message last = NavigationRowText::FromLastChat(*contact);
    friends_->SetItemTextDesc(id, NavigationRowText::TimeText(last));
    friends_->SetItemTextDescTimeShow(id, true);
    friends_->SetItemSubText(id, NavigationRowText::LastMessageText(last, jid, contact));
}

// A colleague may belong to several groups and gets a row in each, so the lookup always names the
// group. Groups not yet in the list are created on the way.
void ChatNavigationPanel::UpdateTeamContact(const wxString& jid, const std::shared_ptr<UserInfo>& contact)
{
    if (!contact)
        return;
    for (const UserTeamInfo& membership : contact->GetTeamGroups())
    {
        const wxString group = membership.GetGroupName();
        if (!team_->ContainsGroup(group))
            team_->AddGroup(group, group, nullptr, true);
        long id = teamRows_->Find(group, jid);
        if (id == GroupListBox::InvalidId)
        {
            auto* data = new MessageDequeClientData(jid);
            id = team_->AddItem(group, wxString(), 0, data, wxString());
            if (id == GroupListBox::InvalidId)
            {
                // The data of a refused row is freed here, and the loop goes on because the other
                // groups may still take the colleague.
                delete data;
                continue;
            }
            teamRows_->Record(jid, id);
        }
        // Name and presence are set for old and new rows alike; the row was added with an empty
        // text and gets its name only here.
        team_->SetItemText(id, ColleagueName::Of(*contact));
        team_->SetItemState(id, contact->GetXmppShow());
    }
    team_->Refresh();
}

// Moves the contact named by the jid and leaves pending_ alone, in contrast to
// RemoveContactFromGroup, which works on the remembered contact and forgets it afterwards.
void ChatNavigationPanel::MoveContactToGroup(const wxString& jid, const wxString& group)
{
    const std::shared_ptr<UserInfo> contact = UserManager::Instance()->GetUser(jid);
    if (contact)
        MoveRow(jid, contact, group, false);
}

void ChatNavigationPanel::RemoveContactFromGroup(const wxString& group)
{
    if (!pending_)
        return;
    // Keeps a reference of its own: MoveRow takes the contact by reference and resets pending_,
    // which would empty that very argument if it were passed directly.
    const std::shared_ptr<UserInfo> contact = pending_;
    MoveRow(contact->GetUserJid(), contact, group, true);
}

// Changes the contact's group and brings its row along. A contact from the anonymous group, or one
// without a row when nothing is pending, gets its row through UpdateFriendContact. An existing row
// is deleted when the new group is empty and moved otherwise. For a pending contact without a row
// only the record changes.
void ChatNavigationPanel::MoveRow(const wxString& jid, const std::shared_ptr<UserInfo>& contact,
                                  const wxString& group, bool clearPending)
{
    // The old group has to be read before SetGroup, because the row still stands under it and
    // could not be found under the new name.
    const wxString oldGroup = contact->InAnonymousGroup() ? wxString() : contact->GetGroup();
    const long id = oldGroup.empty() ? GroupListBox::InvalidId : friendRows_->Find(oldGroup, jid);
    contact->SetGroup(group);
    if (oldGroup.empty() || (!clearPending && id == GroupListBox::InvalidId))
        UpdateFriendContact(jid, contact);
    else if (id != GroupListBox::InvalidId && group.empty())
        friends_->DeleteItem(id);
    else if (id != GroupListBox::InvalidId)
    {
        friends_->MoveItem(id, group, oldGroup);
        // The row keeps its id in the new group, and recording it again keeps it known to the
        // index after the move.
        friendRows_->Record(jid, id);
        // Asked after SetGroup, so this is about the new group. Entering the black list wipes the
        // last message from the row, and leaving it brings the message back from the record.
        if (contact->Blacklisted())
        {
            friends_->SetItemTextDesc(id, wxString());
            friends_->SetItemSubText(id, wxString());
        }
        else
            ApplyLastChat(id, jid, contact);
    }
    friends_->Refresh();
    // A pending contact is good for one answer only; a later answer must not move it again.
    if (clearPending)
        pending_.reset();
}

// Applies a mark reported by the server to the recent row, the served row and the record. A
// contact without a recent row is skipped altogether, its record included.
void ChatNavigationPanel::SetStarMark(const wxString& jid, int starMark)
{
    const int row = FindRow(recent_, jid);
    if (row < 0)
        return;
    SetRecentStar(static_cast<unsigned int>(row), jid, starMark);
    if (const std::shared_ptr<UserInfo> contact = UserManager::Instance()->GetUser(jid))
        contact->SetStarMark(starMark);
}

// Clears the unread mark, in spite of its name, on the row as well as on the record. Were the
// record left out, the next FillRecentRow would bring the mark back.
void ChatNavigationPanel::SetRecentUnread(const wxString& jid)
{
    const int row = FindRow(recent_, jid);
    const std::shared_ptr<UserInfo> contact = UserManager::Instance()->GetUser(jid);
    if (row < 0 || !contact || !contact->GetHasUnReadMsg())
        return;
    recent_->SetHasUnReadMsg(static_cast<unsigned int>(row), false);
    contact->SetHasUnReadMsg(false);
    recent_->Refresh();
}

// A conversation without a served row has no place for a badge, so the call is dropped. The number
// is the unread count of this one peer, unlike the count on the button.
void ChatNavigationPanel::ShowRowBadge(const wxString& jid, int unread)
{
    const int row = FindRow(served_, jid);
    if (row < 0)
        return;
    served_->SetItemBadge(static_cast<unsigned int>(row), unread);
    served_->Refresh();
}

void ChatNavigationPanel::ShowWaitingCount(int conversations)
{
    SetBadgeCount(conversations);
}

// The button only stores the number, so it has to be redrawn here; a count of 0 makes the badge
// disappear.
void ChatNavigationPanel::SetBadgeCount(int count)
{
    buttons_[ConversationsPage]->SetBadgeCount(count);
    buttons_[ConversationsPage]->Refresh();
}
