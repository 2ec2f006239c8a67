#pragma once

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <unordered_set>
#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/panel.h>
#include <wx/sharedptr.h>

#include "Message.h"
#include "bus/UiUpdateBase.h"
#include "chat/model/INavigationColumn.h"
#include "chat/model/IConversationList.h"

class IChatConversations;
class ConversationDirectory;
class IChatWindowLink;
class ChatNavButton;
class CloseListBox;
class CloseListBoxEvent;
class GroupListBox;
class GroupListBoxEvent;
class GroupRowIndex;
class HttpTranscationDelegate;
class MessageDequeClientData;
class UiParamXmppIqNotice;
class UserInfo;
class UserTipDialog;
class VHeightListBox;
class VHeightListBoxEvent;
class wxKeyEvent;
class wxSizer;
class wxStaticText;

// The left column below the avatar header: a strip of four buttons beside one of five pages
// (the buyers being served, the recent contacts, the friends with the black list, the team
// and the results of a contact search). Rows carry a `MessageDequeClientData`; opening a
// conversation and closing a row go through the chat window. The column follows what the
// chat window hands it: messages, friend answers, the header's search, resets and connection
// changes.
class ChatNavigationPanel : public wxPanel, public UiUpdateBase, public IConversationList, public INavigationColumn
{
public:
    enum Page : unsigned int
    {
        ConversationsPage = 0,
        RecentPage = 1,
        FriendsPage = 2,
        TeamPage = 3,
        SearchPage = 4,
    };
    // Shows a tip of the team list; tests look at the text instead of a modal loop.
    using TipRunner = std::function<void(UserTipDialog& tip, const wxString& html)>;

    ChatNavigationPanel(wxWindow* parent, ConversationDirectory& directory);
    ~ChatNavigationPanel() override;

    // The chat window the part reports to; none once the window closes.
    void SetOwner(IChatWindowLink* owner) { owner_ = owner; }
    // The window's conversations, which the column opens and selects; made after the column.
    void SetConversations(IChatConversations* conversations) { conversations_ = conversations; }
    void SetTranscationDelegate(HttpTranscationDelegate* delegate) { transcation_ = delegate; }
    void SetTipRunner(TipRunner runner) { tipRunner_ = std::move(runner); }

    bool Update(UiParam* param) override;
    // A child of the chat window: it goes with the window.
    void Close() override;

    // The lists and buttons, for the chat window and for tests.
    CloseListBox* GetServedList() const override { return served_; }
    CloseListBox* GetWorkOrderList() const override { return workOrders_; }
    VHeightListBox* GetRecentList() const { return recent_; }
    GroupListBox* GetFriendList() const { return friends_; }
    GroupListBox* GetTeamList() const { return team_; }
    VHeightListBox* GetSearchList() const { return search_; }
    wxStaticText* GetEmptyText() const { return emptyText_; }
    ChatNavButton* GetNavButton(unsigned int page) const { return buttons_[page]; }
    unsigned int GetCurrentPage() const { return currentPage_; }
    unsigned int GetPreviousPage() const { return previousPage_; }
    std::shared_ptr<UserInfo> GetPendingContact() const { return pending_; }
    void SetPendingContact(const std::shared_ptr<UserInfo>& contact) override { pending_ = contact; }
    const std::map<int, wxBitmap>& GetStateBitmaps() const { return stateBitmaps_; }

    // The row of `jid` (exact, case-sensitive), or -1 / GroupListBox::InvalidId.
    static int FindRow(const CloseListBox* list, const wxString& jid);
    static int FindRow(const VHeightListBox* list, const wxString& jid);
    static long FindRow(GroupListBox* list, const wxString& group, const wxString& jid);
    int FindServedRow(const wxString& jid) const override { return FindRow(served_, jid); }

    // Opening conversations; each answers whether the conversation exists or was created.
    bool ShowChatDialog(unsigned int recentRow, const wxString& jid, bool bringToFront) override;
    using INavigationColumn::ShowChatDialog;
    bool ShowChatDialogFromFriends(int row, const wxString& jid);
    bool ShowChatDialogFromTeam(int row, const wxString& jid);
    void ShowChatDialogFromSearch(const wxString& jid);

    void ShowPage(unsigned int page);
    // Shows the current page again after its rows changed.
    void ShowPage() override;
    void SelectNavButton(unsigned int page);

    int FilterScrollEvent(wxEvent& event);
    int HandleSearchFocus(wxKeyEvent& event);
    // The header's search text: the search page shows its hits, an empty text (or the hint)
    // goes back to the page shown before.
    void OnSearch(const wxString& text, bool hintShown);
    void ResetConversations(unsigned int page);

    // Rows following messages, records and answers.
    void InsertRecentContact(const wxString& jid, const std::shared_ptr<UserInfo>& contact) override;
    void UpdateRecentContact(const wxString& jid, const Message& message) override;
    void UpdateGroupContact(const wxString& jid, const Message& message) override;
    void UpdateFriendContact(const wxString& jid, const std::shared_ptr<UserInfo>& contact);
    void UpdateTeamContact(const wxString& jid, const std::shared_ptr<UserInfo>& contact);
    void MoveContactToGroup(const wxString& jid, const wxString& group) override;
    void RemoveContactFromGroup(const wxString& group) override;
    void SetStarMark(const wxString& jid, int starMark);
    void SetRecentUnread(const wxString& jid) override;
    void SetConversationStar(const wxString& jid, int star) override;
    void ShowRowBadge(const wxString& jid, int unread) override;
    void ShowWaitingCount(int conversations) override;
    void OnIqNotice(UiParamXmppIqNotice& param);

    // What a context menu entry does with the pending contact.
    void RunMenuEntry(int id);
    // The leading decimal digits of a text, 0 without any.
    static int LeadingNumber(const wxString& text);

private:
    // Building.
    void BuildLayout();
    void BuildButtonColumn(wxWindow* outer, wxSizer* row);
    void BuildContent(wxWindow* content);
    void ConfigureRecentList();
    void ConfigureGroupList(GroupListBox* list, bool showCount);
    void ConfigureSearchList();
    void ConfigureServedList();
    void ConfigureWorkOrderList();
    void ConfigureButtons();
    void AddFriendGroups();
    void BindListEvents();

    // Presence.
    void FillStateBitmaps(bool connected);
    void ApplyStateBitmaps();
    void ApplyPresence(bool connected);
    void GreyAllRows();

    // Opening.
    bool OpenConversation(const wxString& jid, std::deque<Message> pending, bool bringToFront, bool selectFirst,
                          const char* failure);
    std::deque<Message> PendingOf(const MessageDequeClientData* data) const;
    MessageDequeClientData* RecentData(int row) const;
    void BringWindowToFront();
    void SwitchToConversations();

    // List events.
    void OnRecentDoubleClick(VHeightListBoxEvent& event);
    void OnRecentStar(VHeightListBoxEvent& event);
    void OnRecentRightUp(VHeightListBoxEvent& event);
    void OnFriendDoubleClick(GroupListBoxEvent& event);
    void OnFriendRightUp(GroupListBoxEvent& event);
    void OnTeamDoubleClick(GroupListBoxEvent& event);
    void OnTeamClick(GroupListBoxEvent& event);
    void OnSearchSelected(VHeightListBoxEvent& event);
    void OnServedSelected(CloseListBoxEvent& event);
    void OnServedClick(wxMouseEvent& event);
    void OnServedClosed(CloseListBoxEvent& event);
    void OnServedStar(CloseListBoxEvent& event);
    void OnWorkOrderSelected(CloseListBoxEvent& event);
    void OnMenu(wxCommandEvent& event);
    void OnButton(wxCommandEvent& event);
    void PopUpContactMenu(const std::shared_ptr<UserInfo>& contact, bool recent);
    void ShowTeamTip(const wxString& group);

    // Commands.
    bool OnUiUpdate(UiParam* param);
    void OnUserChanged(const wxString& jid);
    void ShowSearchResults(const wxString& text);
    void EnsureSaleTeams();
    void OpenConversation(const wxString& jid) override;
    void ResetEverything();

    // Rows.
    void FillRecentRow(unsigned int row, const wxString& jid, const std::shared_ptr<UserInfo>& contact);
    void SetRecentStar(unsigned int row, const wxString& jid, int starMark);
    int FindRecentRow(const wxString& jid, unsigned int likely) const;
    void FillFriendRow(long id, const std::shared_ptr<UserInfo>& contact);
    void ApplyLastChat(long id, const wxString& jid, const std::shared_ptr<UserInfo>& contact);
    void MoveRow(const wxString& jid, const std::shared_ptr<UserInfo>& contact, const wxString& group, bool clearPending);
    void SetBadgeCount(int count);
    void HideAllPages();

    IChatConversations* conversations_ = nullptr;
    wxPanel* content_ = nullptr;
    wxSizer* conversationSizer_ = nullptr;
    wxSizer* emptySizer_ = nullptr;
    std::array<ChatNavButton*, 4> buttons_{};
    CloseListBox* served_ = nullptr;
    CloseListBox* workOrders_ = nullptr;
    VHeightListBox* recent_ = nullptr;
    GroupListBox* friends_ = nullptr;
    GroupListBox* team_ = nullptr;
    std::unique_ptr<GroupRowIndex> friendRows_;
    std::unique_ptr<GroupRowIndex> teamRows_;
    // The window's: the served rows show what it decides.
    ConversationDirectory& directory_;
    VHeightListBox* search_ = nullptr;
    wxStaticText* emptyText_ = nullptr;
    wxStaticText* workOrderText_ = nullptr;
    wxWindow* workOrderLine_ = nullptr;

    std::shared_ptr<UserInfo> pending_;
    unsigned int currentPage_ = 0;
    unsigned int previousPage_ = 0;
    IChatWindowLink* owner_ = nullptr;
    HttpTranscationDelegate* transcation_ = nullptr;
    std::vector<std::shared_ptr<UserInfo>> recentSnapshot_;
    // Every jid the recent list was given a row for since it was last emptied: a jid missing
    // here has no row, so a new contact's row is added without walking the list for it.
    std::unordered_set<wxString> recentJids_;
    std::map<int, wxBitmap> stateBitmaps_;
    wxSharedPtr<UserTipDialog> teamTip_;
    TipRunner tipRunner_;
};
