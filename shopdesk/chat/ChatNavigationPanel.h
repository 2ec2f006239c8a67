#pragma once

#include <wx/panel.h>

#include "UiUpdateBase.h"

class ChatDialog;
class CloseListBox;
class CloseListBoxEvent;
class HttpTranscationDelegate;
class wxKeyEvent;
class wxStaticText;

// The left column below the avatar header: the buyers being served, and the hidden list of
// services still without a work order. Rows carry a `MessageDequeClientData`; opening and
// closing a row goes through the chat window.
class ChatNavigationPanel : public wxPanel, public UiUpdateBase
{
public:
    ChatNavigationPanel(wxWindow* parent, ChatDialog* window);

    void SetOwnerCells(UiUpdateBase** first, UiUpdateBase** second);
    void SetTranscationDelegate(HttpTranscationDelegate* delegate) { transcation_ = delegate; }

    bool Update(UiParam* param) override;
    // A child of the chat window: it goes with the window.
    void Close() override;

    CloseListBox* GetServedList() const { return served_; }
    CloseListBox* GetWorkOrderList() const { return workOrders_; }
    // The row of `jid` in `list` (exact, case-sensitive), or -1.
    static int FindRow(const CloseListBox* list, const wxString& jid);

    // Counts the conversations with unread messages again after a row's badge changed.
    void UpdateUnreadCount(const wxString& jid, int count, bool refresh);
    int GetUnreadConversations() const { return unreadConversations_; }
    // Opens the conversation of `jid` unless a row has it; answers whether one is there.
    bool ShowChatDialog(const wxString& jid, bool bringToFront = false);
    // Shows the list when it has rows, else the text that says no conversation runs.
    void ShowPage();

    int FilterScrollEvent(wxEvent& event);
    int HandleSearchFocus(wxKeyEvent& event);

private:
    void OnServedSelected(CloseListBoxEvent& event);
    void OnServedClosed(CloseListBoxEvent& event);
    void OnServedStar(CloseListBoxEvent& event);
    void OnWorkOrderSelected(CloseListBoxEvent& event);
    void SendToOwner(int command);
    void OpenChat(const wxString& jid);
    void ResetConversations();

    ChatDialog* window_;
    CloseListBox* served_;
    CloseListBox* workOrders_;
    wxStaticText* emptyText_;
    UiUpdateBase** ownerCells_[2] = {nullptr, nullptr};
    HttpTranscationDelegate* transcation_ = nullptr;
    int unreadConversations_ = 0;
};
