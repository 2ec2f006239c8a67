#pragma once

#include <deque>
#include <map>
#include <memory>

#include <wx/string.h>

#include "Message.h"
#include "chat/info/ChatInfoColumn.h"
#include "chat/model/IChatConversations.h"

class AnimationLoadEvent;
class INavigationColumn;
class IHistoryTab;
class ChatPanel;
class CloseListBox;
class ConversationDirectory;
class FileDownloadEvent;
class FileUploadEvent;
class HttpTranscationDelegate;
class IChatWindow;
class IConversationHost;
class MessageDequeClientData;
class UiParam;
class UserInfo;
class wxWindow;

// The conversations of the chat window: a panel per open conversation and the placeholder
// shown while none is open, the rows of the conversation list they belong to, and the flow
// that opens, selects, fills and closes them. The list's registry counts what they decide.
class ChatConversations : public IChatConversations
{
public:
    // The jid of the panel shown while no conversation is open.
    static const wxString PlaceholderJid;

    ChatConversations(IChatWindow& window, IConversationHost& host, INavigationColumn& navigation,
                      ConversationDirectory& directory, HttpTranscationDelegate& requests);

    // Opening, selecting, closing.
    ChatPanel* CreateChatPanel(const wxString& jid);
    bool InsertConversation(const wxString& jid, bool queryUnread, bool select) override;
    bool SelectConversation(const wxString& jid, bool activate) override;
    void ActivateConversation(int row, CloseListBox* list) override;
    // The next row of the conversation list, the first after the last.
    void SelectNextRow();
    bool RemoveConversation(const wxString& jid);
    bool CloseConversation(const wxString& jid, bool keepOutOfRecordList) override;
    void DestroyConversationPanel(int row);
    void DestroyAllPanels();
    void ShowChatPanel(wxWindow* panel);

    // Messages and records.
    bool DeliverMessages(const wxString& jid, std::deque<Message> messages) override;
    bool DeliverOneMessage(const wxString& jid, const Message& message) override;
    void DeliverIncomingMessage(Message message) override;
    bool AppendMessagesQuietly(const wxString& jid, const Message& message) override;
    bool UpdateConversationUser(const wxString& jid, const std::shared_ptr<UserInfo>& user);
    void MarkCurrentSeen() override;
    void QueryMissedMessages(const wxString& jid);
    void NotifyUnread(const wxString& jid);
    // Sends an order number to the peer as the order page asked; the local copy is shown as
    // an order card.
    bool SendOrderInfo(const wxString& jid, const wxString& orderId, const wxString& orderUrl);
    // The buyers among the open conversations, as the allocation server counts them.
    int ServedBuyerCount() const;

    // What every panel takes.
    void ForwardToPanels(UiParam* param);
    // Nothing while no conversation with `jid` is open.
    void ForwardToConversation(const wxString& jid, UiParam* param);
    void OnFileUpload(FileUploadEvent& event);
    void OnFileDownload(FileDownloadEvent& event);
    void OnAnimationLoad(AnimationLoadEvent& event);
    void ApplyEnterMode(int mode, const wxString& tooltip);
    bool IsAnyUploading() const;
    void CancelAllUploads();
    // The window closes: no panel reports to it any more.
    void ReleasePanels();

    IConversationView* FindConversation(const wxString& jid) const override;
    bool IsCurrentConversation(const wxString& jid) const override;
    ChatPanel* PanelOf(const wxString& jid) const;
    ChatPanel* CurrentChatPanel() const;
    // The peer of the conversation in the centre; empty while none is there.
    wxString CurrentPeer() const;
    // What the information column asks of the open conversations and of the history tab.
    ChatInfoColumn::Hooks InfoColumnHooks(IHistoryTab& history);
    wxWindow* CurrentPanel() const { return current_; }
    ChatPanel* Placeholder() const { return placeholder_; }
    // The open panels by their peers, as they are now.
    std::map<wxString, ChatPanel*> Panels() const;
    MessageDequeClientData* RowData(CloseListBox* list, int row) const;

private:
    CloseListBox* ServedList() const;
    void FlashIfAway(bool notify);
    // The new top row of the served list, -1 when the list refused it.
    int InsertRow(const wxString& jid);
    void AddToWorkOrderList(const wxString& jid);
    void LetGo(ChatPanel* panel);

    IChatWindow& window_;
    IConversationHost& host_;
    INavigationColumn& navigation_;
    ConversationDirectory& directory_;
    HttpTranscationDelegate& requests_;
    wxWindow* current_ = nullptr;
    ChatPanel* placeholder_ = nullptr;
    bool soundAllowed_ = true;
};
