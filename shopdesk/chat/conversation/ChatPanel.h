#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include <wx/weakref.h>

#include "CrmWorkOrder.h"
#include "Message.h"
#include "MessagePartRendererBase.h"
#include "MessageRendererBase.h"
#include "ServiceProductsInfo.h"
#include "ServiceServeInfo.h"
#include "chat/conversation/ChatPanelDialogs.h"
#include "chat/conversation/ChatPanelGui.h"
#include "chat/conversation/ChatPanelPeriods.h"
#include "chat/model/IConversationView.h"

class AnimationLoadEvent;
class ChatCards;
class ChatComplexParts;
class IConversationWindow;
class ChatFileUpload;
class ChatPictureBatch;
class ChatPictures;
class ChatPanelToolbar;
class ChatPanelTransfer;
class ChatServiceEnd;
class ChatSiteMessage;
class ChatPhraseTip;
class FileDownloadEvent;
class FileUploadEvent;
class HttpTranscationDelegate;
class MessageHistoryWindowCancelUploadEvent;
class MessageHistoryWindowReSendMsgEvent;
class TipWindow;
class UiParam;
class UiUpdateBase;
class UserInfo;
class wxFileDialog;

// The conversation with one buyer in the centre of the chat window: the history above, the
// toolbar, the editor and the send buttons below. The panel draws every message of the
// conversation itself, sends what the merchant composes (pictures are uploaded first, files
// announced once uploaded) and takes the chat window's bus messages for its buyer.
class ChatPanel : public ChatPanelGui,
                  public MessageRendererBase,
                  public MessagePartRendererBase,
                  public IConversationView
{
public:
    // Right-column modes: which window the chat window shows beside the panel.
    static constexpr int PhraseColumn = 1;
    static constexpr int InformationColumn = 3;
    static constexpr int NoUserColumn = 4;
    // The code that ends a file dialog when its panel closes.
    static constexpr int FileDialogAborted = 5115;
    static constexpr int MaxPictureBytes = 2097152;
    static constexpr long long MaxFileBytes = 20971520;

    // Runs a file dialog and answers its code with the chosen path; tests choose a file
    // without the native dialog.
    using FileChooser = std::function<int(wxFileDialog& dialog, wxString& path)>;

    explicit ChatPanel(wxWindow* parent);
    ~ChatPanel() override;

    // Given by the chat window right after it made the panel: its module cells and request
    // builder, then the buyer. `SetUserJid` alone names a peer nobody knows.
    // The chat window whose columns the panel's toggles drive; none once the panel is let go.
    void SetWindow(IConversationWindow* window);
    // The chat window the part reports to; none once the window closes.
    void SetOwner(UiUpdateBase* owner);
    void SetTranscationDelegate(HttpTranscationDelegate* delegate) { transcation_ = delegate; }
    HttpTranscationDelegate* GetTranscationDelegate() const { return transcation_; }
    void SetUser(const std::shared_ptr<UserInfo>& user);
    void SetUserJid(const wxString& jid);
    wxString GetUserJid() const { return userJid_; }
    bool HasUser() const { return user_ != nullptr; }

    // One message of the chat window's bus, after the window's own handler. True only when
    // an end-service answer was this panel's.
    virtual bool Update(UiParam* param);

    // Showing messages.
    void DeliverMessages(const std::deque<Message>& messages) override;
    void DeliverMessage(const Message& message);
    void ShowHistoryMessages(const std::deque<Message>& messages) override;
    void ShowMessages(const std::deque<Message>& messages, bool append) override;
    void SortHistory() override;
    void ShowLocalNotice(const wxString& text);
    // The server was asked for the newest messages of a conversation just opened; until they
    // show, the window keeps its other work back.
    void AwaitNewestMessages() { awaitsNewest_ = true; }
    bool AwaitsNewestMessages() const { return awaitsNewest_; }
    // The time of the newest message shown; invalid before the first.
    wxDateTime GetNewestShownTime() const override { return newestShown_; }
    const Message& GetLastReceivedMessage() const { return lastReceived_; }
    // Whether the picture of this remote name is still being downloaded for the history.
    bool IsLoadingPicture(const wxString& name) const;

    // The renderer the messages draw themselves through.
    MessagePartRendererBase* GetPartRenderer() override { return this; }
    void BeginMessage(const MessageBase* message, bool append) override;
    void EndMessage(const MessageBase* message) override;
    void RenderComplexPart(const MessageComplexPartBase* part) override;
    void RenderWebAddressPart(const MessageWebAddressPartBase* part) override;
    void RenderTextPart(const MessageTextPartBase* part) override;
    void RenderImagePart(const MessageImagePartBase* part) override;
    void RenderEmojiPart(const MessageEmojiPartBase* part) override;

    // Image transfers of the chat window's request builder (every panel sees every one).
    void OnFileUpload(FileUploadEvent& event);
    void OnFileDownload(FileDownloadEvent& event);
    void OnAnimationLoad(AnimationLoadEvent& event);

    // Sending.
    bool SendMessage(const wxString& text);
    void SendMessage();
    bool CheckBlacklisted();
    void ShowTip(const wxString& text, const wxPoint& point);
    void ShowSendTip(const wxString& text);

    // The file upload.
    int GetUploadState() const;
    void SetUploadState(int state);
    bool IsUploading() const { return GetUploadState() == 1; }
    void CancelUpload();

    // What the chat window reads and sets.
    ServiceServeInfo GetServeInfo() const { return serveInfo_; }
    void SetServeInfo(const ServiceServeInfo& info) override { serveInfo_ = info; }
    ServiceProductsInfo GetProductsInfo() const { return productsInfo_; }
    void SetProductsInfo(const ServiceProductsInfo& info) override { productsInfo_ = info; }
    bool UpdateServingState(const wxString& jid) override;
    // A service the server ended leaves the panel read-only; the buyer is served again in it
    // once the conversation has a row again.
    void ReopenService();
    // Only a buyer can be handed to a colleague; the guessed id type may change with the record.
    void UpdateTransferButton(const UserInfo& peer);
    bool IsPeerWriting() const override;
    void ShowPeerWriting() override;
    void ShowLastDevice(const wxString& device) override;
    void ShowServiceEnd(bool ended) override;
    void ShowOrderCard(IMsg& answer) override;
    void ShowProductCard(IMsg& answer) override;
    void ShowSiteMessageSent(IMsg& answer) override;
    void ShowTransferRegistered(IMsg& answer) override;
    // The information column keeps the two toggles in step with its history tab and columns.
    void SetHistoryToggle(bool pressed);
    void SetPhraseToggle(bool pressed);
    int GetRightColumnMode() const { return rightColumnMode_; }
    void SetRightColumnMode(int mode) { rightColumnMode_ = mode; }
    void SetEnterMode(int mode, const wxString& tooltip);
    int GetEnterMode() const { return enterMode_; }
    void FocusEditor();
    void AddTextWithEmoji(const wxString& text);
    void DisableAll();
    void ReplaceAnimation(AnimationLoadEvent& event);

    // Closing: deferred while one of the panel's modal dialogs runs.
    bool Destroy() override;
    ChatPanelDialogs& GetDialogs() { return dialogs_; }
    ChatPanelTransfer& GetTransfer() { return *transfer_; }
    ChatServiceEnd& GetServiceEnd() { return *serviceEnd_; }
    ChatPanelToolbar& GetToolbar() { return *toolbar_; }
    ChatSiteMessage& GetSiteMessage() { return *siteMessage_; }
    // The friend toggle that fits the buyer; the capture's pictures come to this panel.
    void UpdateFriendButtons() override;
    void RegisterScreenShotCallback();

    MessageHistoryWindow* GetHistoryView() const { return m_historyView; }
    MessageEditCtrl* GetInputView() const { return m_editor; }
    TipWindow* GetTip() const { return tip_; }
    // Shortcut phrases typed as "#" and a keyword in the editor.
    ChatPhraseTip& GetPhraseTip() { return *phraseTip_; }
    // Its ticks update the progress line of the running file upload.
    wxTimer& GetUploadTimer() { return m_uploadTimer; }
    void SetPeriods(const ChatPanelPeriods& periods) { periods_ = periods; }
    void SetFileChooser(FileChooser chooser) { fileChooser_ = std::move(chooser); }

protected:
    void OnButtonSendImageClick(wxCommandEvent& event) override;
    void OnButtonEmojiClick(wxCommandEvent& event) override;
    void OnButtonSendFileClick(wxCommandEvent& event) override;
    void OnButtonSendClick(wxCommandEvent& event) override;
    void OnButtonSendModeClick(wxCommandEvent& event) override;
    void OnButtonForwardClick(wxCommandEvent& event) override;
    void OnButtonEndServiceClick(wxCommandEvent& event) override;
    void OnButtonAskCommentClick(wxCommandEvent& event) override;
    void OnButtonSuggestionClick(wxCommandEvent& event) override;
    void OnButtonSiteMessageClick(wxCommandEvent& event) override;
    void OnTimer(wxTimerEvent& event) override;

private:
    void LayoutSoon();
    // Building.
    void SetupHistoryView();
    void SetupEditor();
    void SetupToolbar();
    void SetupBottomButtons();
    void SetupTips();
    void BindEvents();
    void BuildServiceActions();
    void BuildToolbarActions();

    // Rendering.
    IConversationWindow* Owner() const;
    // The window as the bus module that receives the panel's answers.
    UiUpdateBase* OwnerModule() const;
    wxString OwnJid() const;
    int BuyerGuessedIdType() const;
    void RenderAppended(const Message& message);
    void PrependInTimeOrder(std::deque<Message> messages);
    std::deque<Message> NotYetShown(const std::deque<Message>& messages) const;
    void NoteShown(const Message& message);
    void AskDeviceOf(const Message& message);
    void ShowLocalLine(const wxString& text);
    void ShowPresenceReply(const Message& message);

    // Commands.
    void OnUiUpdateSendState(const UiParam& param);
    // What works only while the buyer is served.
    std::vector<wxWindow*> ServiceControls() const;
    bool OnUiUpdateSendFile(const UiParam& param);
    void OnResendMessage(MessageHistoryWindowReSendMsgEvent& event);
    void OnCancelUpload(MessageHistoryWindowCancelUploadEvent& event);
    void OnAlternativeEnter(wxCommandEvent& event);

    // Sending.
    void SendEditorContent();
    void UploadImage(const wxString& copy);
    void ClearPictureHint();
    void SendPictureBatch();
    void TellWindowSent(const Message& message);
    bool SendFileMessage(const wxString& text);
    wxString ChooseFile(const wxString& message, const wxString& wildcard, bool& panelGone);
    void StartFileUpload(const wxString& path);
    void ShowBox(const wxString& text);

    // Toggles.
    void OnPhraseToggle(wxCommandEvent& event);
    void OnHistoryToggle(wxCommandEvent& event);
    void ShowPhraseColumn(bool show);

    void StopTimers();
    void FinishClose();

    std::unique_ptr<ChatPictures> pictures_;
    std::unique_ptr<ChatComplexParts> complexParts_;
    std::unique_ptr<ChatCards> cards_;
    std::unique_ptr<ChatPictureBatch> batch_;
    std::unique_ptr<ChatFileUpload> upload_;
    std::unique_ptr<ChatPanelTransfer> transfer_;
    std::unique_ptr<ChatServiceEnd> serviceEnd_;
    std::unique_ptr<ChatPanelToolbar> toolbar_;
    std::unique_ptr<ChatSiteMessage> siteMessage_;
    std::unique_ptr<ChatPhraseTip> phraseTip_;
    ChatPanelDialogs dialogs_;
    TipWindow* tip_ = nullptr;
    // The window that shows the panel, its parent: set while it holds the panel.
    IConversationWindow* window_ = nullptr;
    UiUpdateBase* owner_ = nullptr;
    HttpTranscationDelegate* transcation_ = nullptr;
    std::shared_ptr<UserInfo> user_;
    wxString userJid_;
    long currentItem_;
    // Whether the history was at its bottom when the message being rendered began.
    bool bottomBeforeMessage_ = false;
    CrmWorkOrder workOrder_;
    ServiceServeInfo serveInfo_;
    ServiceProductsInfo productsInfo_;
    Message lastReceived_{Message::Received};
    wxDateTime lastTypingNotice_;
    wxDateTime newestShown_;
    bool awaitsNewest_ = false;
    ChatPanelPeriods periods_;
    FileChooser fileChooser_;
    int rightColumnMode_ = InformationColumn;
    int enterMode_ = 1;
    bool fileDialogEnded_ = false;
    bool closing_ = false;
    bool layoutPending_ = false;
    bool serviceEnded_ = false;
};
