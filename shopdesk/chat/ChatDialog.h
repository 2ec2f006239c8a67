#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <wx/sharedptr.h>

#include "Message.h"
#include "MessagePartRendererBase.h"
#include "MessageRendererBase.h"
#include "bus/ChatCommand.h"
#include "bus/UiUpdateBase.h"
#include "chat/ChatDialogGui.h"
#include "chat/ChatDialogPeriods.h"
#include "chat/IChatWindow.h"
#include "delegates/ImageTransferSink.h"

class AvatarPanel;
class ChatIncomingMessages;
class BitmapToggleButton;
class ChatContactSearch;
class ChatHistory;
class ChatHttpAnswers;
class ChatInfoColumn;
class ChatNavigationPanel;
class ChatPhraseFiles;
class ChatPanel;
class ChatScreenCapture;
class ConversationRegistry;
class ChatTransferFlow;
class CloseListBox;
class CustomComboBox;
class EmojiListBox;
class EmojiListBoxEvent;
class HttpTranscationDelegate;
class MessageDequeClientData;
class TipWindow;
class UiParamHttp;
class UserInfo;
class UserInputTitleNoModelDialog;
class UserTipDialog;
class VariantUiParam;
class wxScrollWinEvent;
class wxSearchCtrl;

// The merchant's working window, module 1 of the bus: the avatar header and the navigation
// column on the left, one conversation panel in the centre and the information column on the
// right. Everything the engine reports about conversations passes through `Update`, which
// runs this window's handler and then hands the same message to the header, the navigation
// column, the phrase panel (phrase refreshes only) and every conversation panel.
class ChatDialog : public ChatDialogGui,
                   public MessageRendererBase,
                   public MessagePartRendererBase,
                   public UiUpdateBase,
                   public ImageTransferSink,
                   public IChatWindow
{
public:
    // The jid of the panel shown while no conversation is open.
    static const wxString PlaceholderJid;

    // Who sees a message after the window's own handler; tests put recorders here.
    struct ForwardTargets
    {
        UiUpdateBase* avatar = nullptr;
        UiUpdateBase* navigation = nullptr;
        UiUpdateBase* phrase = nullptr;
    };
    using PanelFactory = std::function<ChatPanel*(wxWindow* parent)>;
    // Runs a question box and answers its button; tests answer without a modal loop.
    using QuestionRunner = std::function<int(UserTipDialog& tip, const wxString& html)>;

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
    void OnFileUpload(FileUploadEvent& event) override;
    void OnFileDownload(FileDownloadEvent& event) override;
    void OnAnimationLoad(AnimationLoadEvent& event) override;

    // Conversations.
    ChatPanel* CreateChatPanel(const wxString& jid);
    bool InsertConversation(const wxString& jid, bool queryUnread, bool select);
    bool SelectConversation(const wxString& jid, bool activate);
    void ActivateConversation(int row, CloseListBox* list);
    bool DeliverMessages(const wxString& jid, std::deque<Message> messages);
    bool DeliverOneMessage(const wxString& jid, const Message& message);
    void DeliverIncomingMessage(Message message);
    bool AppendMessagesQuietly(const wxString& jid, const Message& message);
    bool UpdateConversationUser(const wxString& jid, const std::shared_ptr<UserInfo>& user);
    // The merchant sees the conversation on screen: its badge goes.
    void MarkCurrentSeen();
    void QueryMissedMessages(const wxString& jid);
    void NotifyUnread(const wxString& jid);
    bool RemoveConversation(const wxString& jid) override;
    bool CloseConversation(const wxString& jid, bool keepOutOfRecordList);
    void DestroyConversationPanel(int row);
    // True for a transfer message between colleagues, after it was handled.
    bool HandleShiftMessage(const Message& message);

    // The centre, the title and the views.
    void ShowChatPanel(wxWindow* panel);
    void UpdateTitle(const std::shared_ptr<UserInfo>& user);
    void ApplyEnterMode(int mode, const wxString& tooltip);
    void ApplyEnterModeFlag();
    // The screen capture of the conversations, with its options popup.
    void ShowScreenShotOptions(const wxPoint& screenPoint, BitmapToggleButton* owner);
    void StartScreenShot();
    void SetScreenShotCallback(const std::function<void(wxBitmap, bool)>& callback);
    ChatScreenCapture& GetScreenCapture() const { return *screenCapture_; }
    void AnimateViews();
    int RouteMouseWheel(wxMouseEvent& event);
    int RouteScrollLine(wxScrollWinEvent& event);
    wxSharedPtr<UserTipDialog> NewTipDialog() override;
    wxSharedPtr<UserInputTitleNoModelDialog> NewTransferAnswerDialog() override;
    void ShowInputTip(const wxString& text, const wxPoint& anchor);

    // Showing, hiding, closing.
    void ShowChatWindow();
    wxWindow& Window() override { return *this; }
    void HideChatWindow() override { Hide(); }
    void RestoreChatWindow() override;
    void OnActivate(wxActivateEvent& event);
    void ResetWindow();
    void PostHideChatWindow();
    void ClearConversations();
    void ConfirmCloseAll();
    void CloseConversationRow(VariantUiParam& param);
    void AnswerUploadQuery(UiParam& param);
    void ReportServedCount();
    void AdaptSizeToColumn(ChatPanel* panel);
    bool IsAnyUploading() const;
    void CancelAllUploads();
    void StopTimers();
    bool EndOpenDialogs();
    void HidePopups();
    void SaveWindowSettings();

    // The information column beside the conversation; the panel's toggles open and close
    // its history tab and bring it back from the phrase column.
    void OpenHistoryTab(const wxString& jid);
    void CloseHistoryTab();
    void ShowInfoColumn();
    // Sends an order number to the peer as the order page asked; the local copy is shown as
    // an order card.
    bool SendOrderInfo(const wxString& jid, const wxString& orderId, const wxString& orderUrl);

    // Notices of the window: one that hides itself after a while (outside texts in `html`
    // escaped by the caller), and the question box of a conversation.
    void ShowTimedTip(const wxString& html, int hideAfterMs);
    void ShowPanelTip(const wxString& jid, const wxString& text, bool html);

    // What tests and the neighbouring windows read.
    ChatNavigationPanel* GetNavigationPanel() const { return navigation_; }
    ChatIncomingMessages* GetIncomingMessages() const { return incoming_.get(); }
    wxTimer& GetShakeTimer() { return m_shakeTimer; }
    // Peers typing: their rows animate until nobody types.
    void StartTypingTimer();
    bool IsTypingTimerRunning() const { return rowAnimationTimer_.IsRunning(); }
    ChatInfoColumn* GetInfoColumn() const { return infoColumn_.get(); }
    ChatHistory* GetHistory() const { return history_.get(); }
    AvatarPanel* GetAvatarPanel() const { return avatar_; }
    wxWindow* GetCurrentPanel() const { return current_; }
    ChatPanel* GetPlaceholderPanel() const { return placeholder_; }
    const std::map<wxString, ChatPanel*>& GetPanels() const { return panels_; }
    int GetEnterModeFlag() const { return enterModeFlag_; }
    bool AnyTimerRunning() const;
    wxWindow* GetNoUserPanel() const { return m_noUserPanel; }
    EmojiListBox* GetEmojiPicker() const { return emojiPicker_; }
    // The right column shows the shortcut phrases, or the information pages.
    void ShowPhraseColumn(bool show);
    TipWindow* GetInputTip() const { return tip_; }
    wxWindow* GetInfoPanel() const { return m_infoPanel; }
    MessageHistoryWindow* GetHistoryView() const { return m_historyView; }
    wxSearchCtrl* GetSearchField() const { return m_searchField; }
    CustomComboBox* GetTimeRange() const { return m_timeRange; }

    void SetForwardTargets(const ForwardTargets& targets) { forward_ = targets; }
    // The window's own shortcut-phrase panel as a forward target.
    UiUpdateBase* GetPhrasePanelTarget() const { return phraseForward_.get(); }
    // The phrase export, import and file answers.
    ChatPhraseFiles& GetPhraseFiles() { return *phraseFiles_; }
    void SetPanelFactory(PanelFactory factory) { panelFactory_ = std::move(factory); }
    void SetQuestionRunner(QuestionRunner runner) { questionRunner_ = std::move(runner); }
    void SetPeriods(const ChatDialogPeriods& periods) { periods_ = periods; }

    // The renderer of messages into the history view.
    MessagePartRendererBase* GetPartRenderer() override { return this; }
    void BeginMessage(const MessageBase* message, bool append) override;
    void EndMessage(const MessageBase* message) override;
    void RenderComplexPart(const MessageComplexPartBase* part) override;
    void RenderWebAddressPart(const MessageWebAddressPartBase* part) override;
    void RenderTextPart(const MessageTextPartBase* part) override;
    void RenderImagePart(const MessageImagePartBase* part) override;
    void RenderEmojiPart(const MessageEmojiPartBase* part) override;

protected:
    void OnCloseWindow(wxCloseEvent& event) override;
    void OnInitDialog(wxInitDialogEvent& event) override;
    void OnTimer(wxTimerEvent& event) override;
    void ProcessClose() override;
    void ProcessMinimize() override;
    void ProcessNcHitTest() override;
    void DoDrawBorder(wxDC& dc) override;
    // The title ends before the caption cell above the right column: its tabs and buttons.
    int TitleRightLimit() const override;

private:
    // Dispatch.
    void OnUiUpdate(UiParam* param);
    void RunHandler(UiParam* param);
    void Forward(UiParam* param);
    void OnHttpResult(UiParamHttp& param);
    void OnUserChanged(const wxString& jid);
    void OnUserInfo(const wxString& jid);
    void OnLoggedIn();
    void OnLoggedOut();
    void OpenChatFor(const wxString& jid);
    void AddPhraseToEditor(VariantUiParam& param);
    void BuildPhrasePanel();
    void DispatchToSelf(ChatCommand command);
    void ReleaseParts();

    // Building.
    void BuildLeftColumn();
    void SetupHistoryWidgets();
    void SetupHistoryView();
    void SetupSearchBar();
    void CreatePopups();
    void BuildInfoColumn();
    wxString CurrentPeer() const;
    void ApplySizeRule();

    // Conversations.
    CloseListBox* ServedList() const;
    MessageDequeClientData* RowData(CloseListBox* list, int row) const;
    ChatPanel* PanelOf(const wxString& jid) const;
    ChatPanel* CurrentChatPanel() const;
    ConversationRegistry& Conversations() const;
    void FlashIfAway(bool notify);
    void AddToWorkOrderList(const wxString& jid);

    // Closing.
    int AskQuestion(const wxString& html, const wxSize& size, bool twoButtons);
    wxString CloseAllQuestion(int rows, bool uploading) const;
    void OnCharHook(wxKeyEvent& event);
    bool CloseCurrentOnEscape();
    void SelectNextRow();
    void DestroyAllPanels();
    void LetGo(ChatPanel* panel);
    void ApplyColumnWidth(int columnWidth);

    // Timers.
    void ShakeWindow();
    void AnimateConversationRows();
    void OnEmojiSelected(EmojiListBoxEvent& event);
    void OnEnterModeMenu(wxCommandEvent& event);

    std::map<wxString, ChatPanel*> panels_;
    wxWindow* current_ = nullptr;
    ChatPanel* placeholder_ = nullptr;
    AvatarPanel* avatar_ = nullptr;
    ChatNavigationPanel* navigation_ = nullptr;
    std::unique_ptr<HttpTranscationDelegate> transcation_;
    std::unique_ptr<ChatIncomingMessages> incoming_;
    std::unique_ptr<ChatTransferFlow> transfers_;
    std::unique_ptr<ChatScreenCapture> screenCapture_;
    std::unique_ptr<ChatContactSearch> contactSearch_;
    std::unique_ptr<UiUpdateBase> phraseForward_;
    std::unique_ptr<ChatPhraseFiles> phraseFiles_;
    std::unique_ptr<ChatHistory> history_;
    std::unique_ptr<ChatInfoColumn> infoColumn_;
    std::unique_ptr<ChatHttpAnswers> answers_;
    ForwardTargets forward_;
    PanelFactory panelFactory_;
    QuestionRunner questionRunner_;
    ChatDialogPeriods periods_;

    TipWindow* tip_ = nullptr;
    EmojiListBox* emojiPicker_ = nullptr;
    UserTipDialog* messageBox_ = nullptr;
    UserTipDialog* modalTip_ = nullptr;
    std::vector<wxSharedPtr<UserTipDialog>> tipDialogs_;
    std::vector<wxSharedPtr<UserInputTitleNoModelDialog>> transferDialogs_;

    int enterModeFlag_ = 0;
    bool soundAllowed_ = true;
    bool reset_ = false;
    // Closed: the parts have no window to report to any more.
    bool closed_ = false;
    bool minimised_ = false;
    wxSize rememberedSize_;
    bool sizeRemembered_ = false;
    int baseMinWidth_ = MinimumWidth;
    int columnExtra_ = 0;

    wxTimer rowAnimationTimer_;
    wxTimer viewAnimationTimer_;
    wxTimer servedCountTimer_;
};
