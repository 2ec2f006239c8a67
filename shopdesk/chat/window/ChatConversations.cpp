#include "chat/window/ChatConversations.h"

#include <algorithm>

#include <wx/toplevel.h>

#include "AccountKind.h"
#include "CloseListBox.h"
#include "DatabaseManager.h"
#include "EncryptedLogger.h"
#include "IMClient.h"
#include "MessageEditCtrl.h"
#include "MessageHistoryWindow.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "UserSettings.h"
#include "bus/TrayCommand.h"
#include "chat/model/IHistoryTab.h"
#include "chat/model/INavigationColumn.h"
#include "chat/model/ChatOrderMessage.h"
#include "chat/conversation/ChatPanel.h"
#include "chat/conversation/ChatPhraseTip.h"
#include "chat/model/IChatWindow.h"
#include "chat/model/IConversationHost.h"
#include "chat/model/MessageDequeClientData.h"
#include "chat/model/ConversationDirectory.h"
#include "chat/model/SignedInSetting.h"
#include "delegates/HttpTranscationDelegate.h"
#include "delegates/MainUi.h"
#include "platform/SoundPlayer.h"
#include "platform/WindowAttention.h"
#include "platform/WindowStacking.h"

namespace
{

const EncryptedLogger& ConversationsLogger()
{
    static const EncryptedLogger logger("MainDialog");
    return logger;
}

}

const wxString ChatConversations::PlaceholderJid = "m_panelEmptyInfo";

ChatConversations::ChatConversations(IChatWindow& window, IConversationHost& host, INavigationColumn& navigation,
                                     ConversationDirectory& directory, HttpTranscationDelegate& requests)
    : window_(window), host_(host), navigation_(navigation), directory_(directory), requests_(requests)
{
    placeholder_ = CreateChatPanel(PlaceholderJid);
    ShowChatPanel(placeholder_);
}

CloseListBox* ChatConversations::ServedList() const
{
    return navigation_.GetServedList();
}

MessageDequeClientData* ChatConversations::RowData(CloseListBox* list, int row) const
{
    if (row < 0 || static_cast<unsigned int>(row) >= list->GetCount())
        return nullptr;
    return dynamic_cast<MessageDequeClientData*>(list->GetItemData(static_cast<unsigned int>(row)));
}

ChatPanel* ChatConversations::PanelOf(const wxString& jid) const
{
    // Only this class opens views in the directory, and each is a panel.
    return static_cast<ChatPanel*>(directory_.ViewOf(jid));
}

IConversationView* ChatConversations::FindConversation(const wxString& jid) const
{
    return directory_.ViewOf(jid);
}

std::map<wxString, ChatPanel*> ChatConversations::Panels() const
{
    std::map<wxString, ChatPanel*> panels;
    for (const wxString& jid : directory_.OpenJids())
        panels.emplace(jid, PanelOf(jid));
    return panels;
}

bool ChatConversations::IsCurrentConversation(const wxString& jid) const
{
    const ChatPanel* panel = PanelOf(jid);
    return panel && panel == current_;
}

ChatPanel* ChatConversations::CurrentChatPanel() const
{
    return dynamic_cast<ChatPanel*>(current_);
}

// ---- opening, selecting ----

ChatPanel* ChatConversations::CreateChatPanel(const wxString& jid)
{
    if (ChatPanel* existing = PanelOf(jid))
        return existing;
    ChatPanel* panel = host_.NewConversationPanel();
    if (const std::shared_ptr<UserInfo> user = UserManager::Instance()->GetUser(jid))
    {
        host_.AdoptConversationPanel(*panel);
        panel->SetTranscationDelegate(&requests_);
        panel->SetUser(user);
        directory_.Open(jid, *panel);
        if (requests_.QueryMessagesAfterLastSeq(jid, false))
            panel->AwaitNewestMessages();
        return panel;
    }
    // Shown only when it becomes the current panel, so that the centre never shows two.
    panel->SetUserJid(jid);
    panel->DisableAll();
    panel->SetRightColumnMode(ChatPanel::NoUserColumn);
    if (jid != PlaceholderJid)
        ConversationsLogger().Info(wxString::FromUTF8("没有该用户，userJid：") + jid);
    return panel;
}

bool ChatConversations::InsertConversation(const wxString& jid, bool queryUnread, bool select)
{
    // A row made while its peer was unknown has no panel: the peer, known now, gets its panel
    // in that row, never a second row.
    int row = navigation_.FindServedRow(jid);
    if (row < 0)
        row = InsertRow(jid);
    if (row < 0)
        return false;
    CloseListBox* list = ServedList();
    ChatPanel* panel = CreateChatPanel(jid);
    panel->ReopenService();
    if (queryUnread && requests_.QueryUnreadMessages(panel->GetUserJid()))
        panel->AwaitNewestMessages();
    if (select)
    {
        list->SetSelection(row);
        directory_.MarkSeen(jid);
        ShowChatPanel(panel);
    }
    navigation_.ShowPage();
    return true;
}

int ChatConversations::InsertRow(const wxString& jid)
{
    const std::shared_ptr<UserInfo> user = UserManager::Instance()->GetUser(jid);
    auto* data = new MessageDequeClientData(jid);
    if (user)
        data->SetTime(user->GetLastChatTime());
    CloseListBox* list = ServedList();
    const int row = static_cast<int>(list->InsertItem(0, user ? user->GetDisplayName() : jid, 0, data));
    if (row == -1)
    {
        delete data;
        return -1;
    }
    if (user)
    {
        list->SetItemState(row, user->GetXmppShow());
        list->SetItemStarState(row, user->GetStarMark());
        data->SetStarState(user->GetStarMark());
    }
    directory_.Insert(jid);
    return row;
}

bool ChatConversations::SelectConversation(const wxString& jid, bool activate)
{
    ChatPanel* panel = PanelOf(jid);
    // A panel without a row is a service that ended, shown or not: the buyer who comes back
    // opens a conversation again, else nothing would take the buyer's messages.
    const int row = navigation_.FindServedRow(jid);
    if (!panel || row < 0)
        return false;
    if (panel == current_)
    {
        if (activate)
            MarkCurrentSeen();
        return true;
    }
    CloseListBox* list = ServedList();
    if (activate)
    {
        list->SetSelection(row);
        list->Refresh();
        directory_.MarkSeen(jid);
        ShowChatPanel(panel);
    }
    return true;
}

void ChatConversations::ActivateConversation(int row, CloseListBox* list)
{
    const MessageDequeClientData* data = RowData(list, row);
    if (!data)
        return;
    const wxString jid = data->GetKey();
    if (ChatPanel* panel = PanelOf(jid))
    {
        ShowChatPanel(panel);
        panel->GetInputView()->SetNeedProcessKey(true);
    }
    if (list == ServedList())
        directory_.MarkSeen(jid);
}

void ChatConversations::SelectNextRow()
{
    CloseListBox* list = ServedList();
    const unsigned int next = (list->GetSelection() + 1) % list->GetCount();
    list->SetSelection(next);
    ActivateConversation(static_cast<int>(next), list);
    if (next == 0)
        list->ScrollToTop();
    else
        list->ScrollToSelection();
}

void ChatConversations::ShowChatPanel(wxWindow* panel)
{
    if (!panel || panel == current_)
        return;
    wxRect place;
    if (current_)
    {
        place = current_->GetRect();
        // Its phrase tip would otherwise stay over the next conversation and take its Enter.
        if (auto* old = dynamic_cast<ChatPanel*>(current_))
            old->GetPhraseTip().HideTip();
        current_->Hide();
    }
    current_ = panel;
    if (!place.IsEmpty())
        panel->SetSize(place);
    panel->Show();
    host_.LayOutCentre();
    auto* chat = dynamic_cast<ChatPanel*>(panel);
    if (!chat)
        return;
    chat->FocusEditor();
    chat->RegisterScreenShotCallback();
    chat->UpdateFriendButtons();
    if (!chat->HasUser())
        return;
    if (const std::shared_ptr<UserInfo> user = UserManager::Instance()->GetUser(chat->GetUserJid()))
        window_.UpdateTitle(user);
    host_.ConversationShown(*chat);
}

// ---- messages and records ----

bool ChatConversations::DeliverMessages(const wxString& jid, std::deque<Message> messages)
{
    const std::shared_ptr<UserInfo> own = UserManager::Instance()->GetCurrentUser();
    CloseListBox* list = ServedList();
    const int row = navigation_.FindServedRow(jid);
    if (row < 0)
        return false;
    const wxString ownJid = own ? own->GetUserJid() : wxString();
    const int unread = static_cast<int>(std::count_if(messages.begin(), messages.end(), [&](const Message& message) {
        return message.GetFrom() != ownJid;
    }));
    ChatPanel* panel = PanelOf(jid);
    if (panel)
        panel->DeliverMessages(messages);

    wxString remindType;
    if (!SignedInSetting::Read(UserSettings::isRemindType, remindType))
        remindType = "1";
    const bool notify = remindType == "1" ||
                        std::any_of(messages.begin(), messages.end(), [](const Message& message) {
                            return message.GetSubject() != Message::subjectSys;
                        });
    const bool seen = panel && panel->IsShownOnScreen();
    if (notify && !seen)
        directory_.AddUnread(jid, unread);
    RowData(list, row)->Append(std::move(messages));
    if (own)
        FlashIfAway(notify);
    return true;
}

void ChatConversations::FlashIfAway(bool notify)
{
    wxTopLevelWindow& window = window_.Window();
    if (notify && (window.IsIconized() || !WindowStacking::IsForeground(window)))
        WindowAttention::Flash(window);
}

bool ChatConversations::DeliverOneMessage(const wxString& jid, const Message& message)
{
    return DeliverMessages(jid, std::deque<Message>{message});
}

void ChatConversations::DeliverIncomingMessage(Message message)
{
    const wxString peer = message.GetThatPerson();
    const std::shared_ptr<UserInfo> before = UserManager::Instance()->GetUser(peer);
    UserManager::Instance()->AddUser(peer);
    if (message.GetIsIllegalLink() && before && before->GetGuessedIdType() == AccountKind::Buyer)
        message.ReParseIllegalLink(message.GetContent());
    navigation_.ShowChatDialog(peer, false);
    DeliverOneMessage(peer, message);
}

bool ChatConversations::AppendMessagesQuietly(const wxString& jid, const Message& message)
{
    CloseListBox* list = ServedList();
    const int row = navigation_.FindServedRow(jid);
    if (row < 0)
        return false;
    if (ChatPanel* panel = PanelOf(jid))
        panel->DeliverMessages(std::deque<Message>{message});
    RowData(list, row)->Append(std::deque<Message>{message});
    return true;
}

bool ChatConversations::UpdateConversationUser(const wxString& jid, const std::shared_ptr<UserInfo>& user)
{
    CloseListBox* list = ServedList();
    const int row = navigation_.FindServedRow(jid);
    if (row >= 0)
    {
        list->SetItemText(row, user->GetDisplayName());
        list->SetItemState(row, user->GetXmppShow());
        list->Refresh();
        if (static_cast<unsigned int>(row) == list->GetSelection())
        {
            window_.UpdateTitle(user);
            host_.ReselectInfoTab();
        }
    }
    if (ChatPanel* panel = PanelOf(jid))
    {
        window_.StartTypingTimer();
        panel->UpdateTransferButton(*user);
    }
    return row >= 0;
}

void ChatConversations::MarkCurrentSeen()
{
    const ChatPanel* panel = CurrentChatPanel();
    if (!panel || !panel->HasUser() || !window_.Window().IsShown())
        return;
    directory_.MarkSeen(panel->GetUserJid());
}

void ChatConversations::QueryMissedMessages(const wxString& jid)
{
    const std::shared_ptr<UserInfo> user = UserManager::Instance()->GetUser(jid);
    if (PanelOf(jid) && user && user->GetHasUnReadMsg())
        requests_.QueryMessagesAfterLastSeq(jid, true);
}

void ChatConversations::NotifyUnread(const wxString& jid)
{
    const std::shared_ptr<UserInfo> user = UserManager::Instance()->GetUser(jid);
    if (!user || !user->GetHasUnReadMsg())
        return;
    if (user->GetIdType() == AccountKind::Staff)
        navigation_.ShowChatDialog(jid, false);
    // Only the first unread notice of the window's life rings; each arriving message rings
    // on its own.
    if (soundAllowed_)
    {
        wxString audio;
        if (SignedInSetting::Read(UserSettings::isAudio, audio) && audio == "1")
            SoundPlayer::Instance().Play(SoundPlayer::NewMessageSound());
        soundAllowed_ = false;
    }
    if (!window_.Window().IsShown())
        MainUi::Instance()->Send(TRAY_CMD_START_BLINKING);
}

bool ChatConversations::SendOrderInfo(const wxString& jid, const wxString& orderId, const wxString& orderUrl)
{
    ChatPanel* panel = PanelOf(jid);
    const std::shared_ptr<UserInfo> own = UserManager::Instance()->GetCurrentUser();
    if (!panel || !own)
        return false;
    Message sent = ChatOrderMessage::Outgoing(own->GetUserJid(), jid, orderId, wxDateTime::UNow());
    if (!IMClient::Instance()->SendMessageW(sent))
        return false;
    host_.OwnMessageSent(jid, sent);
    const Message copy = ChatOrderMessage::LocalCopy(sent, orderId, orderUrl);
    panel->ShowMessages(std::deque<Message>{copy}, true);
    MessageHistoryWindow* history = panel->GetHistoryView();
    history->ScrollToBottom();
    // The server's acknowledgement marks it sent.
    history->SetSendType(copy.GetUid(), MessageItem::SEND_SENDING);
    return true;
}

int ChatConversations::ServedBuyerCount() const
{
    return directory_.ServedCount([](const wxString& jid) {
        const std::shared_ptr<UserInfo> user = UserManager::Instance()->GetUser(jid);
        return user && user->GetGuessedIdType() == AccountKind::Buyer;
    });
}

// ---- closing ----

bool ChatConversations::RemoveConversation(const wxString& jid)
{
    CloseListBox* list = ServedList();
    const int row = navigation_.FindServedRow(jid);
    if (row < 0)
        return false;
    DestroyConversationPanel(row);
    list->DeleteItem(row);
    directory_.Remove(jid);
    if (list->GetCount() > 0)
        ActivateConversation(static_cast<int>(list->GetSelection()), list);
    else if (!host_.IsClosed())
        host_.LastConversationGone();
    navigation_.ShowPage();
    return true;
}

bool ChatConversations::CloseConversation(const wxString& jid, bool keepOutOfRecordList)
{
    CloseListBox* served = ServedList();
    const int row = navigation_.FindServedRow(jid);
    if (row < 0)
        return false;
    if (!keepOutOfRecordList)
        AddToWorkOrderList(jid);
    served->DeleteItem(row);
    directory_.Remove(jid);

    CloseListBox* workOrders = navigation_.GetWorkOrderList();
    if (served->GetCount() == 0 && workOrders->GetCount() == 0)
        host_.ClearConversations();
    else if (served->GetCount() > 0)
    {
        // The work-order list is never shown, yet it keeps the selection of an earlier end that
        // left no row: activating it too put that ended conversation on the screen under the
        // served list's selected row, whose click then changed nothing.
        ActivateConversation(static_cast<int>(served->GetSelection()), served);
    }
    else
    {
        if (static_cast<int>(workOrders->GetSelection()) == -1)
        {
            workOrders->SetSelection(0);
            ActivateConversation(0, workOrders);
        }
        if (keepOutOfRecordList)
            host_.ClearConversations();
    }
    navigation_.ShowPage();
    return true;
}

void ChatConversations::AddToWorkOrderList(const wxString& jid)
{
    const std::shared_ptr<UserInfo> user = UserManager::Instance()->GetUser(jid);
    auto* data = new MessageDequeClientData(jid);
    if (user)
        data->SetTime(user->GetLastChatTime());
    CloseListBox* workOrders = navigation_.GetWorkOrderList();
    const int row = static_cast<int>(workOrders->InsertItem(0, user ? user->GetDisplayName() : jid,
                                                            user ? user->GetXmppShow() : 0, data));
    if (row == -1)
        delete data;
    DatabaseManager::Instance()->InsertUnOrderTableLine(jid);
}

void ChatConversations::DestroyConversationPanel(int row)
{
    const MessageDequeClientData* data = RowData(ServedList(), row);
    if (!data)
        return;
    const wxString jid = data->GetKey();
    ChatPanel* panel = PanelOf(jid);
    if (!panel)
        return;
    directory_.Close(jid);
    if (panel == current_)
        ShowChatPanel(placeholder_);
    LetGo(panel);
    host_.ReportServedCount();
}

void ChatConversations::DestroyAllPanels()
{
    // Each is closed in the directory first: a panel's destruction may reach the window again.
    for (const wxString& jid : directory_.OpenJids())
    {
        ChatPanel* panel = PanelOf(jid);
        directory_.Close(jid);
        if (panel == current_)
            current_ = nullptr;
        LetGo(panel);
    }
}

void ChatConversations::LetGo(ChatPanel* panel)
{
    // The panel goes at the next idle time, after the window may have closed and dropped its
    // requests: until then it reaches neither.
    panel->SetWindow(nullptr);
    panel->SetOwner(nullptr);
    panel->SetTranscationDelegate(nullptr);
    panel->Destroy();
}

void ChatConversations::ReleasePanels()
{
    for (const wxString& jid : directory_.OpenJids())
    {
        ChatPanel* panel = PanelOf(jid);
        panel->SetWindow(nullptr);
        panel->SetOwner(nullptr);
        panel->SetTranscationDelegate(nullptr);
    }
}

// ---- what every panel takes ----

void ChatConversations::ForwardToPanels(UiParam* param)
{
    // A panel may run a modal dialog that opens or closes conversations: each panel is looked
    // up again just before its call.
    for (const wxString& jid : directory_.OpenJids())
        if (ChatPanel* panel = PanelOf(jid))
            panel->Update(param);
}

void ChatConversations::ForwardToConversation(const wxString& jid, UiParam* param)
{
    if (ChatPanel* panel = PanelOf(jid))
        panel->Update(param);
}

void ChatConversations::OnFileUpload(FileUploadEvent& event)
{
    for (const wxString& jid : directory_.OpenJids())
        PanelOf(jid)->OnFileUpload(event);
}

void ChatConversations::OnFileDownload(FileDownloadEvent& event)
{
    for (const wxString& jid : directory_.OpenJids())
        PanelOf(jid)->OnFileDownload(event);
}

void ChatConversations::OnAnimationLoad(AnimationLoadEvent& event)
{
    for (const wxString& jid : directory_.OpenJids())
        PanelOf(jid)->OnAnimationLoad(event);
}

void ChatConversations::ApplyEnterMode(int mode, const wxString& tooltip)
{
    for (const wxString& jid : directory_.OpenJids())
        PanelOf(jid)->SetEnterMode(mode, tooltip);
    if (ChatPanel* current = CurrentChatPanel())
        current->GetInputView()->Refresh();
}

bool ChatConversations::IsAnyUploading() const
{
    const std::vector<wxString> open = directory_.OpenJids();
    return std::any_of(open.begin(), open.end(), [this](const wxString& jid) { return PanelOf(jid)->IsUploading(); });
}

void ChatConversations::CancelAllUploads()
{
    for (const wxString& jid : directory_.OpenJids())
        if (ChatPanel* panel = PanelOf(jid); panel->IsUploading())
            panel->CancelUpload();
}

wxString ChatConversations::CurrentPeer() const
{
    const ChatPanel* panel = CurrentChatPanel();
    return panel && panel->HasUser() ? panel->GetUserJid() : wxString();
}

ChatInfoColumn::Hooks ChatConversations::InfoColumnHooks(IHistoryTab& history)
{
    ChatInfoColumn::Hooks hooks;
    hooks.currentPeer = [this] { return CurrentPeer(); };
    hooks.sendOrder = [this](const wxString& orderId, const wxString& orderUrl) {
        SendOrderInfo(CurrentPeer(), orderId, orderUrl);
    };
    hooks.showHistory = [&history](const wxString& jid) { history.Show(jid); };
    hooks.resetHistory = [&history] { history.Reset(); };
    hooks.servedInfoOf = [this](const wxString& jid) {
        const ChatPanel* panel = PanelOf(jid);
        return panel ? panel->GetServeInfo() : ServiceServeInfo();
    };
    hooks.currentAwaitsMessages = [this] {
        const ChatPanel* panel = CurrentChatPanel();
        return panel && panel->AwaitsNewestMessages();
    };
    hooks.productsInfoOf = [this](const wxString& jid) {
        const ChatPanel* panel = PanelOf(jid);
        return panel ? panel->GetProductsInfo() : ServiceProductsInfo();
    };
    hooks.setHistoryToggle = [this](const wxString& jid, bool pressed) {
        if (ChatPanel* panel = PanelOf(jid))
            panel->SetHistoryToggle(pressed);
    };
    hooks.setPhraseToggle = [this](const wxString& jid, bool pressed) {
        if (ChatPanel* panel = PanelOf(jid))
            panel->SetPhraseToggle(pressed);
    };
    return hooks;
}
