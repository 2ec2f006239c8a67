#pragma once

#include <functional>
#include <map>
#include <memory>

#include <wx/sharedptr.h>

#include "Message.h"
#include "bus/ChatCommand.h"
#include "bus/UiUpdateBase.h"
#include "chat/window/ChatBusDispatcher.h"
#include "chat/window/ChatCloseFlow.h"
#include "chat/window/ChatConversations.h"
#include "chat/window/ChatDialogGui.h"
#include "chat/window/ChatDialogPeriods.h"
#include "chat/window/ChatEnterMode.h"
#include "chat/info/ChatHistory.h"
#include "chat/info/ChatInfoColumn.h"
#include "chat/window/ChatWindowTimers.h"
#include "chat/model/ConversationDirectory.h"
#include "chat/model/IChatWindow.h"
#include "chat/model/IChatWindowLink.h"
#include "chat/model/IChatWindowControl.h"
#include "chat/model/IConversationHost.h"
#include "chat/model/IConversationWindow.h"
#include "delegates/ImageTransferSink.h"

class AvatarPanel;
class ChatContactSearch;
class ChatDialogBoxes;
class ChatHttpAnswers;
class ChatIncomingMessages;
class ChatInfoColumn;
class ChatNavigationPanel;
class ChatPanel;
class ChatPhraseFiles;
class ChatScreenCapture;
class ChatStateProbe;
class ChatTransferFlow;
class ChatViewRouter;
class ChatWindowSize;
class CloseListBox;
class CustomComboBox;
class EmojiListBox;
class EmojiListBoxEvent;
class HttpTranscationDelegate;
class INavigationColumn;
class TipWindow;
class UserInfo;
class UserInputTitleNoModelDialog;
class UserTipDialog;
class VariantUiParam;
class wxSearchCtrl;

// The merchant's working window, module 1 of the bus: the avatar header and the navigation
// column on the left, one conversation panel in the centre and the information column on the
// right. Everything the engine reports about conversations passes through `Update` to the
// window's dispatcher. The window lays out its columns and forwards; its parts are classes of
// their own and reach it through the small interfaces it implements.
class ChatDialog : public ChatDialogGui,
                   public UiUpdateBase,
                   public ImageTransferSink,
                   public IChatWindow,
                   public IConversationHost,
                   public IChatWindowControl,
                   public IChatWindowLink,
                   public IConversationWindow
{
public:
    using ForwardTargets = ChatBusDispatcher::ForwardTargets;
    using PanelFactory = std::function<ChatPanel*(wxWindow* parent)>;
    using QuestionRunner = ChatCloseFlow::QuestionRunner;

    // The bus hands over the application's top window; the chat window stands on its own,
    // with its own taskbar entry.
    explicit ChatDialog(wxWindow* top);
    ~ChatDialog() override;

    // The bus.
    bool Update(UiParam* param) override;
    int FilterEvent(wxEvent& event) override;
    void Close() override;
    bool Destroy() override;

    // Image transfers started by the window's request builder.
    void OnFileUpload(FileUploadEvent& event) override { conversations_->OnFileUpload(event); }
    void OnFileDownload(FileDownloadEvent& event) override;
    void OnAnimationLoad(AnimationLoadEvent& event) override;

    // The open conversations and the flow that opens, fills and closes them.
    ChatConversations& Conversations() const { return *conversations_; }
    ConversationDirectory& Directory() { return directory_; }
    bool RemoveConversation(const wxString& jid) override;

    // The centre, the title and the views.
    void UpdateTitle(const std::shared_ptr<UserInfo>& user) override;
    void ApplyEnterModeFlag() override;
    // The screen capture of the conversations, with its options popup.
    ChatScreenCapture& GetScreenCapture() const override { return *screenCapture_; }
    wxSharedPtr<UserTipDialog> NewTipDialog() override;
    wxSharedPtr<UserInputTitleNoModelDialog> NewTransferAnswerDialog() override;
    void ShowInputTip(const wxString& text, const wxPoint& anchor);

    // The header and the column.
    UiUpdateBase& AnswerTarget() override { return *this; }
    void ContactSearchTyped(const wxString& text, bool hintShown) override;
    bool IsContactSearchFocused() const override;

    // Showing, hiding, closing.
    void ShowChatWindow() override;
    wxTopLevelWindow& Window() override { return *this; }
    void HideChatWindow() override { Hide(); }
    void RestoreChatWindow() override;
    void OnActivate(wxActivateEvent& event);
    void HideAndReset() override;
    void ClearConversations() override;
    void OnLoggedIn() override;
    void OnLoggedOut() override;
    void ShowContactSearch() override;
    void TakeContactSearchAnswer(IMsg* answer) override;
    void ReportServedCount() override;
    void CloseConversationRow(int row) override;
    void LastConversationGone() override;
    void AdaptSizeToColumn(ChatPanel* panel);
    void AdaptSizeToColumn(bool informationColumn) override;
    void StopTimers() { timers_->StopAll(); }
    void HidePopups();
    void SaveWindowSettings();

    // The information column beside the conversation; the panel's toggles open and close
    // its history tab and bring it back from the phrase column.
    void OpenHistoryTab(const wxString& jid) override { infoColumn_->OpenHistoryTab(jid); }
    void CloseHistoryTab() override { infoColumn_->CloseHistoryTab(); }
    void ShowInfoColumn() override { infoColumn_->ShowInfoColumn(); }

    // What tests and the neighbouring windows read.
    ChatNavigationPanel* GetNavigationPanel() const { return navigation_; }
    INavigationColumn& Navigation() const override;
    ChatIncomingMessages* GetIncomingMessages() const { return incoming_.get(); }
    // Peers typing: their rows animate until nobody types.
    void StartTypingTimer() override { timers_->StartTypingAnimation(); }
    bool IsTypingTimerRunning() const { return timers_->IsTypingAnimationRunning(); }
    ChatInfoColumn* GetInfoColumn() const { return infoColumn_.get(); }
    ChatHistory* GetHistory() const { return history_.get(); }
    AvatarPanel* GetAvatarPanel() const { return avatar_; }
    int GetEnterModeFlag() const override { return enterMode_.Flag(); }
    bool AnyTimerRunning() const { return timers_->AnyRunning(); }
    wxWindow* GetNoUserPanel() const { return m_noUserPanel; }
    EmojiListBox* GetEmojiPicker() const { return emojiPicker_; }
    void PopUpEmojiPicker(const wxPoint& anchor, wxWindow& editor) override;
    // The right column shows the shortcut phrases, or the information pages.
    void ShowPhraseColumn(bool show) override { infoColumn_->ShowPhraseColumn(show); }
    TipWindow* GetInputTip() const { return tip_; }
    wxWindow* GetInfoPanel() const { return m_infoPanel; }
    MessageHistoryWindow* GetHistoryView() const { return m_historyView; }
    wxSearchCtrl* GetSearchField() const { return m_searchField; }
    CustomComboBox* GetTimeRange() const { return m_timeRange; }

    void SetForwardTargets(const ForwardTargets& targets) { dispatcher_->SetForwardTargets(targets); }
    // The window's own shortcut-phrase panel as a forward target.
    UiUpdateBase* GetPhrasePanelTarget() const { return phraseForward_.get(); }
    // The phrase export, import and file answers.
    ChatPhraseFiles& GetPhraseFiles() { return *phraseFiles_; }
    void SetPanelFactory(PanelFactory factory) { panelFactory_ = std::move(factory); }
    void SetQuestionRunner(QuestionRunner runner) { closeFlow_->SetQuestionRunner(std::move(runner)); }
    void SetPeriods(const ChatDialogPeriods& periods) { periods_ = periods; }

protected:
    void OnCloseWindow(wxCloseEvent& event) override;
    void OnInitDialog(wxInitDialogEvent& event) override;
    void OnTimer(wxTimerEvent& event) override { timers_->OnTick(event.GetTimer()); }
    void ProcessClose() override;
    void ProcessMinimize() override;
    void ProcessNcHitTest() override;
    void DoDrawBorder(wxDC& dc) override;
    // The title ends before the caption cell above the right column: its tabs and buttons.
    int TitleRightLimit() const override;

private:
    // Dispatch.
    void BuildPhrasePanel();
    void ReleaseParts();

    // Building.
    void BuildLeftColumn();
    ChatHistory::Widgets HistoryWidgets() const;
    void CreatePopups();
    void BuildInfoColumn();

    // Hosting the conversations.
    ChatPanel* NewConversationPanel() override;
    void AdoptConversationPanel(ChatPanel& panel) override;
    void LayOutCentre() override;
    void ConversationShown(ChatPanel& panel) override;
    void ReselectInfoTab() override;
    void OwnMessageSent(const wxString& jid, const Message& message) override;
    bool IsClosed() const override { return closed_; }
    ChatPanel* CurrentChatPanel() const { return conversations_->CurrentChatPanel(); }

    // Closing.
    void ResetWindow();
    void OnCharHook(wxKeyEvent& event);

    void BuildTimers();
    void OnEmojiSelected(EmojiListBoxEvent& event);
    void OnEnterModeMenu(wxCommandEvent& event);

    AvatarPanel* avatar_ = nullptr;
    // Before the parts that ask it, so that it outlives them.
    ConversationDirectory directory_;
    ChatNavigationPanel* navigation_ = nullptr;
    std::unique_ptr<HttpTranscationDelegate> transcation_;
    std::unique_ptr<ChatConversations> conversations_;
    std::unique_ptr<ChatIncomingMessages> incoming_;
    std::unique_ptr<ChatTransferFlow> transfers_;
    std::unique_ptr<ChatScreenCapture> screenCapture_;
    std::unique_ptr<ChatContactSearch> contactSearch_;
    std::unique_ptr<UiUpdateBase> phraseForward_;
    std::unique_ptr<ChatPhraseFiles> phraseFiles_;
    std::unique_ptr<ChatHistory> history_;
    std::unique_ptr<ChatInfoColumn> infoColumn_;
    std::unique_ptr<ChatHttpAnswers> answers_;
    std::unique_ptr<ChatBusDispatcher> dispatcher_;
    std::unique_ptr<ChatViewRouter> viewRouter_;
    std::unique_ptr<ChatCloseFlow> closeFlow_;
    std::unique_ptr<ChatWindowSize> size_;
    std::unique_ptr<ChatDialogBoxes> boxes_;
    PanelFactory panelFactory_;
    ChatDialogPeriods periods_;

    TipWindow* tip_ = nullptr;
    EmojiListBox* emojiPicker_ = nullptr;
    UserTipDialog* messageBox_ = nullptr;

    ChatEnterMode enterMode_;
    bool reset_ = false;
    // Closed: the parts have no window to report to any more.
    bool closed_ = false;
    std::unique_ptr<ChatWindowTimers> timers_;
    // Only for the end-to-end tests; none otherwise.
    std::unique_ptr<ChatStateProbe> probe_;
};
