/*
 * Runs one conversation panel: it draws a buyer's messages, composes and sends the merchant's, and
 * hands pictures, cards, uploads, transfers and toolbar actions to helpers that reach back through
 * callbacks. An incoming message goes through DeliverMessage to Message::RenderWith, which calls
 * back into BeginMessage, the Render...Part methods and EndMessage; these share currentItem_, the
 * history item being filled. An outgoing one goes from the editor through SendMessage, after its
 * pictures have been uploaded if it has some, and its send state comes back through Update. Modal
 * dialogs are registered in dialogs_, so that Destroy can end them and leave the deletion to the
 * handler still running.
 */
#include "chat/conversation/ChatPanel.h"

#include <algorithm>
#include <iterator>

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>
#include <wx/tooltip.h>

#include "AccountKind.h"
#include "BitmapToggleButton.h"
#include "EncryptedLogger.h"
#include "HttpFileUploadResult.h"
#include "IMClient.h"
#include "MarqueeText.h"
#include "MessageComplexPartBase.h"
#include "MessageEditCtrl.h"
#include "MessageEditCtrlAlternativeEnterEvent.h"
#include "MessageEditCtrlContentChangedEvent.h"
#include "MessageEmojiPartBase.h"
#include "MessageHistoryWindow.h"
#include "MessageHistoryWindowCancelUploadEvent.h"
#include "MessageHistoryWindowReSendMsgEvent.h"
#include "MessageImagePartBase.h"
#include "MessageItem.h"
#include "MessageParser.h"
#include "MessageTextPartBase.h"
#include "MessageWebAddressPartBase.h"
#include "PubTools.h"
#include "RoundedCornerButton.h"
#include "ThemeProvider.h"
#include "TipWindow.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "UserSettings.h"
#include "bus/AnimationLoadEvent.h"
#include "bus/FileDownloadEvent.h"
#include "bus/FileUploadEvent.h"
#include "bus/SendStatePayload.h"
#include "bus/UiCommand.h"
#include "bus/UiParamHttpFile.h"
#include "bus/UserPayload.h"
#include "chat/conversation/ChatCards.h"
#include "chat/conversation/ChatComplexParts.h"
#include "chat/conversation/ChatFileUpload.h"
#include "chat/conversation/ChatItemLook.h"
#include "chat/conversation/ChatPanelToolbar.h"
#include "chat/conversation/ChatPanelTransfer.h"
#include "chat/conversation/ChatPhraseTip.h"
#include "chat/conversation/ChatPictureBatch.h"
#include "chat/conversation/ChatPictures.h"
#include "chat/conversation/ChatServiceEnd.h"
#include "chat/conversation/ChatSiteMessage.h"
#include "chat/conversation/VisibleFocus.h"
#include "chat/model/IConversationWindow.h"
#include "chat/model/SenderNaming.h"
#include "chat/model/SignedInSetting.h"
#include "chat/model/StoredIncomingPolicy.h"
#include "delegates/HttpTranscationDelegate.h"
#include "delegates/HttpUiDelegate.h"
#include "delegates/MainUi.h"
#include "dialogs/OptimizeFileDialog.h"
#include "dialogs/UserTipDialog.h"
#include "protocol/GuiMsgTypes.h"

namespace
{
// One number serves two places: SetupEditor gives it to the editor as its limit, and BindEvents
// prints it in the counter, so 12 characters read as 12/1000.
const unsigned int PanelCharLimit = 1000;
// A message whose send state equals this value is not turned to failed by a later failure report;
// see OnUiUpdateSendState.
const int PanelSentState = 3;
const int PanelFileUploadKind = 36;
const int PanelMenuEnterSends = 10012;
const int PanelMenuCtrlEnterSends = 10013;
// Shared by the history and the editor, so a picture is given the same bounds while it is composed
// as when it is shown.
const wxSize PanelPictureSize(300, 200);
const wxSize PanelAvatarSize(40, 40);

// Kept in one function because UploadImage sets this text and ClearPictureHint compares against
// it. Were the two to differ, the hint would stay after the upload had ended.
wxString PictureSendingHint()
{
    return wxString::FromUTF8("正在发送图片...");
}

const EncryptedLogger& PanelLogger()
{
    // A function-local static is built on the first call, not during program start, so it does not
    // depend on the order in which other translation units set up their globals.
    static const EncryptedLogger logger("ChatPanel");
    return logger;
}

wxBitmap PanelAvatar(ThemeBitmap avatar)
{
    ThemeProvider* theme = ThemeProvider::Instance();
    return theme->GetResizedBitmap(theme->GetBitmap(avatar), PanelAvatarSize);
}

// The array is read by position: normal, hover, focus, pressed, disabled. A caller that swaps two
// entries still compiles and shows the wrong picture, so keep that order in SetupToolbar.
void PanelButtonBitmaps(wxBitmapButton* button, const std::array<ThemeBitmap, 5>& states)
{
    ThemeProvider* theme = ThemeProvider::Instance();
    button->SetBitmapLabel(theme->GetBitmap(states[0]));
    button->SetBitmapCurrent(theme->GetBitmap(states[1]));
    button->SetBitmapFocus(theme->GetBitmap(states[2]));
    button->SetBitmapPressed(theme->GetBitmap(states[3]));
    button->SetBitmapDisabled(theme->GetBitmap(states[4]));
}

void PanelToggleBitmaps(BitmapToggleButton* toggle, ThemeBitmap normal, ThemeBitmap checked)
{
    ThemeProvider* theme = ThemeProvider::Instance();
    toggle->SetBitmapLabel(theme->GetBitmap(normal));
    toggle->SetBitmapChecked(theme->GetBitmap(checked));
}

}

// The views are styled first because the helpers made afterwards hold references or pointers to
// them. The buyer, the window and the request delegate may all arrive later; the callbacks
// therefore capture the panel and read its members when they run. currentItem_ starts invalid,
// since no message is being rendered yet.
ChatPanel::ChatPanel(wxWindow* parent) : ChatPanelGui(parent), currentItem_(MessageHistoryWindow::InvalidId)
{
    // A moment long past, so that IsPeerWriting answers false until ShowPeerWriting has stored a
    // real time.
    lastTypingNotice_ = wxDateTime(8, wxDateTime::Aug, 2008, 14, 58, 0);
    SetBackgroundColour(*wxWHITE);
    SetupHistoryView();
    SetupEditor();
    SetupToolbar();
    SetupBottomButtons();
    // The name of a picture to fetch comes back here. Without a request delegate the call does
    // nothing, and the picture is not asked for.
    pictures_ = std::make_unique<ChatPictures>(*m_historyView, [this](const wxString& name) {
        if (transcation_)
            transcation_->DownloadImage(name);
    });
    complexParts_ = std::make_unique<ChatComplexParts>(*m_historyView);
    cards_ = std::make_unique<ChatCards>(*m_historyView, [this](const wxString& url) {
        if (transcation_)
            transcation_->DownloadImage(url);
    });
    batch_ = std::make_unique<ChatPictureBatch>();
    // The upload helper reports in two ways: a notice that stays in this history, and a message
    // about the finished file that is really sent to the buyer. Swapping the two callbacks would
    // send local notices out.
    upload_ = std::make_unique<ChatFileUpload>(
        *m_historyView, m_uploadTimer,
        ChatFileUpload::Host{[this](const wxString& text) { ShowLocalNotice(text); },
                             [this](const wxString& text) { return SendFileMessage(text); }});
    // The modal call sits behind a replaceable function that fills in the path and returns the
    // dialog's answer. ChooseFile relies on both, and reads the path only when the answer is
    // wxID_OK.
    fileChooser_ = [](wxFileDialog& dialog, wxString& path) {
        const int answer = dialog.ShowModal();
        path = dialog.GetPath();
        return answer;
    };
    BuildServiceActions();
    BuildToolbarActions();
    phraseTip_ = std::make_unique<ChatPhraseTip>(this, m_editor);
    BindEvents();
    // The panel is the parent window and deletes the tip with its other children, so the plain
    // pointer must not be deleted here.
    tip_ = new TipWindow(this);
    tip_->Hide();
    // These start out hidden. SetUser later decides on the invitation and end-service buttons,
    // once it is known who the peer is. Hiding comes before the Layout below, so no room is kept
    // for them.
    for (wxWindow* hidden : {static_cast<wxWindow*>(m_askCommentButton), static_cast<wxWindow*>(m_siteMessageButton),
                             static_cast<wxWindow*>(m_workOrderToggle), static_cast<wxWindow*>(m_endServiceButton),
                             static_cast<wxWindow*>(m_removeFriendToggle)})
        hidden->Hide();
    SetupTips();
    Layout();
}

ChatPanel::~ChatPanel()
{
    // Destroy stops the timers too, but a panel removed through FinishClose or by its parent
    // window may be deleted without passing that line at this moment, so they are stopped once
    // more. Stopping an idle timer does no harm.
    StopTimers();
}

// ---- building ----

void ChatPanel::SetupHistoryView()
{
    ThemeProvider* theme = ThemeProvider::Instance();
    MessageHistoryWindow* view = m_historyView;
    view->SetVerticalScrollArrowBitmap(
        theme->GetBitmap(ThemeBitmap::ScrollUpNormal), theme->GetBitmap(ThemeBitmap::ScrollUpHover),
        theme->GetBitmap(ThemeBitmap::ScrollDownNormal), theme->GetBitmap(ThemeBitmap::ScrollDownHover));
    view->SetTrackBar(*wxWHITE, theme->GetColor(ThemeColour::LineGrey), 4);
    view->SetMargins(10, 5, 10, 5);
    view->SetBackgroundColour(theme->GetColor(ThemeColour::White));
    view->SetFont(theme->GetFont(ThemeFont::MessageText));
    view->SetHistoryLine(wxString::FromUTF8("以上为历史记录"), view->GetFont(), theme->GetColor(ThemeColour::SecondaryText));
    view->SetBitmapSize(PanelPictureSize);
    view->SetSystemMessageFont(view->GetFont(), *wxBLACK);
    wxAnimation sending;
    std::vector<int> delays;
    // When the theme has no such animation, the view is left without one and the rest of the setup
    // goes on.
    if (theme->GetAnimation(ThemeAnimation::MessageSending, sending, delays))
        view->SetItemSendingMsgAnition(sending, delays);
    const ThemeBitmap avatars[] = {ThemeBitmap::AvatarBuyer, ThemeBitmap::AvatarMerchant, ThemeBitmap::AvatarService};
    // Does the work of ChatItemLook::Apply with an avatar added to each kind. The avatar is picked
    // by distance from Buyer, so a buyer gets entry 0 and the next kind entry 1: the kinds must
    // stay consecutive and in the order of the array. The buyer's look also becomes the default.
    for (int kind = AccountKind::Buyer; kind <= AccountKind::Staff; ++kind)
    {
        MessageItemDrawingArgs args = ChatItemLook::ForKind(kind, view->GetFont());
        args.avatar = PanelAvatar(avatars[kind - AccountKind::Buyer]);
        view->SetItemDrawingArgs(kind, args);
        if (kind == AccountKind::Buyer)
            view->SetItemDefaultDrawingArgs(args);
    }
    view->SetRemoteImageManager(IMClient::Instance()->GetRemoteImageManager());
}

void ChatPanel::SetupEditor()
{
    ThemeProvider* theme = ThemeProvider::Instance();
    MessageEditCtrl* editor = m_editor;
    editor->SetVerticalScrollArrowBitmap(
        theme->GetBitmap(ThemeBitmap::ScrollUpNormal), theme->GetBitmap(ThemeBitmap::ScrollUpHover),
        theme->GetBitmap(ThemeBitmap::ScrollDownNormal), theme->GetBitmap(ThemeBitmap::ScrollDownHover));
    editor->SetTrackBar(*wxWHITE, theme->GetColor(ThemeColour::LineGrey), 4);
    editor->SetMargins(5, 5, 5, 5);
    editor->SetBackgroundColour(theme->GetColor(ThemeColour::White));
    editor->SetFont(theme->GetFont(ThemeFont::MessageText));
    editor->SetBitmapSize(PanelPictureSize);
    editor->SetLineSpacing(2);
    editor->SetTextFont(editor->GetFont());
    editor->SetCharLimits(PanelCharLimit);
    editor->SetEnterMode(MessageEditCtrl::EnterSends);
    // The parser and the image manager belong to the editor's setup: content put into it as text,
    // such as the message SendPictureBatch returns after a failure, is handled by an editor that
    // already has both.
    editor->SetMessageParser(Message::GetParser());
    editor->SetRemoteImageManager(IMClient::Instance()->GetRemoteImageManager());
    // No focus here: a panel is made out of sight, for a buyer who just wrote, while the
    // merchant types into the one shown. The chat window focuses the editor that it shows.
}

void ChatPanel::SetupToolbar()
{
    PanelButtonBitmaps(m_sendImageButton,
                       {ThemeBitmap::PictureNormal, ThemeBitmap::PictureHover, ThemeBitmap::PictureFocus,
                        ThemeBitmap::PicturePressed, ThemeBitmap::PictureDisabled});
    PanelButtonBitmaps(m_emojiButton, {ThemeBitmap::EmojiNormal, ThemeBitmap::EmojiHover, ThemeBitmap::EmojiFocus,
                                       ThemeBitmap::EmojiPressed, ThemeBitmap::EmojiDisabled});
    PanelButtonBitmaps(m_sendFileButton,
                       {ThemeBitmap::SendFileNormal, ThemeBitmap::SendFileHover, ThemeBitmap::SendFileFocus,
                        ThemeBitmap::SendFilePressed, ThemeBitmap::SendFileDisabled});
    PanelButtonBitmaps(m_transferButton, {ThemeBitmap::JumpNormal, ThemeBitmap::JumpHover, ThemeBitmap::JumpFocus,
                                          ThemeBitmap::JumpPressed, ThemeBitmap::JumpDisabled});
    PanelButtonBitmaps(m_askCommentButton, {ThemeBitmap::AskCommentSellerNormal, ThemeBitmap::AskCommentSellerHover,
                                            ThemeBitmap::AskCommentSellerFocus, ThemeBitmap::AskCommentSellerPressed,
                                            ThemeBitmap::AskCommentSellerDisabled});
    PanelButtonBitmaps(m_suggestionButton,
                       {ThemeBitmap::SuggestionNormal, ThemeBitmap::SuggestionHover, ThemeBitmap::SuggestionFocus,
                        ThemeBitmap::SuggestionPressed, ThemeBitmap::SuggestionDisabled});
    PanelButtonBitmaps(m_backOfficeButton,
                       {ThemeBitmap::HomePageNormal, ThemeBitmap::HomePageHover, ThemeBitmap::HomePageFocus,
                        ThemeBitmap::HomePagePressed, ThemeBitmap::HomePageDisabled});
    PanelButtonBitmaps(m_siteMessageButton, {ThemeBitmap::KorvexMessageNormal, ThemeBitmap::KorvexMessageHover,
                                             ThemeBitmap::KorvexMessageFocus, ThemeBitmap::KorvexMessagePressed,
                                             ThemeBitmap::KorvexMessageDisabled});
    PanelToggleBitmaps(m_screenshotToggle, ThemeBitmap::ScreenShotNormal, ThemeBitmap::ScreenShotPressed);
    PanelToggleBitmaps(m_addFriendToggle, ThemeBitmap::AddFriendNormal, ThemeBitmap::AddFriendChecked);
    PanelToggleBitmaps(m_removeFriendToggle, ThemeBitmap::DeleteFriendNormal, ThemeBitmap::DeleteFriendChecked);
    PanelToggleBitmaps(m_workOrderToggle, ThemeBitmap::CreateWorkOrderNormal, ThemeBitmap::CreateWorkOrderPressed);
    PanelToggleBitmaps(m_phraseToggle, ThemeBitmap::ShortcutPhraseNormal, ThemeBitmap::ShortcutPhraseChecked);
    PanelToggleBitmaps(m_historyToggle, ThemeBitmap::HistoryNormal, ThemeBitmap::HistoryChecked);
    // The casts give the list a single element type, since buttons and toggles are different
    // classes. A control added to the toolbar has to be added here as well, or it keeps its own
    // background instead of the panel's white.
    for (wxWindow* control : {static_cast<wxWindow*>(m_sendImageButton), static_cast<wxWindow*>(m_emojiButton),
                              static_cast<wxWindow*>(m_sendFileButton), static_cast<wxWindow*>(m_transferButton),
                              static_cast<wxWindow*>(m_screenshotToggle), static_cast<wxWindow*>(m_askCommentButton),
                              static_cast<wxWindow*>(m_suggestionButton), static_cast<wxWindow*>(m_backOfficeButton),
                              static_cast<wxWindow*>(m_addFriendToggle), static_cast<wxWindow*>(m_removeFriendToggle),
                              static_cast<wxWindow*>(m_siteMessageButton), static_cast<wxWindow*>(m_workOrderToggle),
                              static_cast<wxWindow*>(m_phraseToggle), static_cast<wxWindow*>(m_historyToggle)})
        control->SetBackgroundColour(GetBackgroundColour());
}

void ChatPanel::SetupBottomButtons()
{
    ThemeProvider* theme = ThemeProvider::Instance();
    const wxFont font = theme->GetFont(ThemeFont::ButtonText);
    const wxColour normal = theme->GetColor(ThemeColour::RedButton);
    const wxColour hover = theme->GetColor(ThemeColour::RedButtonPressed);
    const wxColour text = theme->GetColor(ThemeColour::White);
    const wxColour disabled = theme->GetColor(ThemeColour::LightGreyFill);
    // Both buttons get the same colours and font so that they look like one control; the fifth
    // background colour is the one for the disabled state.
    for (RoundedCornerButton* button : {m_sendButton, m_sendModeButton})
    {
        button->SetFont(font);
        button->SetBackgroundColors(normal, hover, normal, hover, disabled);
        button->SetFontColors(text, text, text, text, text);
    }
    m_sendButton->SetBorderRadius(5);
    m_sendModeButton->SetBorderRadius(10);
    m_sendModeButton->SetAttachment(wxLEFT);
    m_sendModeButton->SetDropDown(true);
    m_sendModeButton->SetLabel(" ");
    const wxColour endDark = theme->GetColor(ThemeColour::DarkText);
    const wxColour endGrey = theme->GetColor(ThemeColour::SecondaryText);
    const wxColour endBack = theme->GetColor(ThemeColour::ButtonWhite);
    const wxColour endBackHover = theme->GetColor(ThemeColour::LightGreyFill);
    // Ended, it keeps the white of the working button: only a label paler than the working
    // one's, with or without the pointer, on a pale outline tells that it does nothing.
    const wxColour endPale = theme->GetColor(ThemeColour::BorderGrey);
    m_endServiceButton->SetBorderColor(endPale, endBackHover);
    m_endServiceButton->SetFont(font);
    m_endServiceButton->SetBackgroundColors(endBack, endBackHover, endBack, endBackHover, endBack);
    m_endServiceButton->SetFontColors(endDark, endGrey, endDark, endGrey, endPale);
}

void ChatPanel::SetupTips()
{
    m_tips->SetBackgroundColour(GetBackgroundColour());
    for (const char* tip : {"输入框中键入“#”号+关键字，可直接搜索快捷短语", "想让新消息弹出来？可在设置页面启用新消息弹窗",
                            "可以使用订单号搜索联系人啦！", "希望买家积极评价？试试工具栏里的一键邀评功能"})
        m_tips->AppendItem(wxString::FromUTF8(tip));
    m_tips->StartMarquee();
}

// Connects the views and the two column toggles. The friend, back-office and screenshot controls
// are bound in BuildToolbarActions, because their handlers need the toolbar helper made there.
void ChatPanel::BindEvents()
{
    m_historyView->Bind(MESSAGE_HISTORY_WINDOW_RESENDMSG_EVENT, &ChatPanel::OnResendMessage, this);
    m_historyView->Bind(MESSAGE_HISTORY_WINDOW_CANCEL_UPLOAD_EVENT, &ChatPanel::OnCancelUpload, this);
    // The key in the editor and the send button end in the same SendMessage(), so the checks for a
    // blacklisted buyer, an empty editor and a running picture batch hold for both. The button's
    // handler tests the connection before that.
    m_editor->Bind(MESSAGE_EDIT_CTRL_ALTERNATIVE_ENTER, [this](MessageEditCtrlAlternativeEnterEvent&) {
        SendMessage();
    });
    m_editor->Bind(MESSAGE_EDIT_CTRL_CONTENT_CHANGED, [this](MessageEditCtrlContentChangedEvent& event) {
        m_counter->SetLabel(wxString::Format("%u/%u", m_editor->GetCharCount(), PanelCharLimit));
        // Skipping lets other handlers of the same event run as well; without it the counter would
        // be the last to hear of a change.
        event.Skip();
    });
    m_phraseToggle->Bind(wxEVT_TOGGLEBUTTON, &ChatPanel::OnPhraseToggle, this);
    m_historyToggle->Bind(wxEVT_TOGGLEBUTTON, &ChatPanel::OnHistoryToggle, this);
}

// The transfer, end-service and invitation buttons work through helpers that borrow the
// panel's dialog holders, so a closing panel ends their dialogs like its own.
void ChatPanel::BuildServiceActions()
{
    // The host's callbacks read transcation_ and userJid_ at the moment of the call. Copying the
    // values here would freeze what they were during construction, before SetUser has named a
    // buyer. The host also points at dialogs_, so the helper must not outlive the panel.
    ChatPanelTransfer::Host transfer;
    transfer.dialogParent = wxGetTopLevelParent(this);
    transfer.dialogs = &dialogs_;
    transfer.requests = [this] { return transcation_; };
    transfer.buyerJid = [this] { return userJid_; };
    transfer.isUploading = [this] { return IsUploading(); };
    transfer.cancelUpload = [this] { CancelUpload(); };
    transfer.finishClose = [this] { FinishClose(); };
    // The menu opens at the lower left corner of the button. GetRect is relative to the panel,
    // which is also what PopupMenu expects, so no conversion is needed.
    transfer.popupMenu = [this](wxMenu& menu) {
        const wxRect button = m_transferButton->GetRect();
        PopupMenu(&menu, button.GetLeft(), button.GetBottom());
    };
    transfer_ = std::make_unique<ChatPanelTransfer>(transfer);

    ChatServiceEnd::Host end;
    end.dialogParent = wxGetTopLevelParent(this);
    end.dialogs = &dialogs_;
    end.requests = [this] { return transcation_; };
    end.buyerJid = [this] { return userJid_; };
    end.endServiceButton = m_endServiceButton;
    end.render = [this](const Message& message) { RenderAppended(message); };
    // The jid passed in is ignored: TellWindowSent reports under the panel's own buyer.
    end.updateRecent = [this](const wxString&, const Message& message) { TellWindowSent(message); };
    end.finishClose = [this] { FinishClose(); };
    serviceEnd_ = std::make_unique<ChatServiceEnd>(end);
}

void ChatPanel::BuildToolbarActions()
{
    ChatPanelToolbar::Host toolbar;
    toolbar.buyerJid = [this] { return userJid_; };
    toolbar.requests = [this] { return transcation_; };
    // Both lookups give null while the panel has no window, so the toolbar helper has to cope with
    // null for screen capture and for navigation.
    toolbar.screenCapture = [this] { return window_ ? &window_->GetScreenCapture() : nullptr; };
    toolbar.navigation = [this] { return window_ ? &window_->Navigation() : nullptr; };
    toolbar.owner = this;
    toolbar.addFriend = m_addFriendToggle;
    toolbar.removeFriend = m_removeFriendToggle;
    toolbar.screenShot = m_screenshotToggle;
    toolbar.editor = m_editor;
    toolbar.layout = [this] { Layout(); };
    toolbar.dialogs = &dialogs_;
    toolbar.finishClose = [this] { FinishClose(); };
    toolbar_ = std::make_unique<ChatPanelToolbar>(toolbar);
    ChatSiteMessage::Host siteMessage;
    siteMessage.dialogParent = wxGetTopLevelParent(this);
    siteMessage.dialogs = &dialogs_;
    siteMessage.buyerJid = [this] { return userJid_; };
    siteMessage.finishClose = [this] { FinishClose(); };
    siteMessage_ = std::make_unique<ChatSiteMessage>(siteMessage);
    m_addFriendToggle->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { toolbar_->OnAddFriendToggle(); });
    m_removeFriendToggle->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { toolbar_->OnRemoveFriendToggle(); });
    m_backOfficeButton->Bind(wxEVT_BUTTON, [](wxCommandEvent&) { ChatPanelToolbar::OnBackOfficeClick(); });
    // The helper gets the pointer's place relative to the toggle itself, so it can tell where on
    // the control the click fell.
    m_screenshotToggle->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) {
        toolbar_->OnScreenShotToggle(m_screenshotToggle->ScreenToClient(wxGetMousePosition()));
    });
    RegisterScreenShotCallback();
}

void ChatPanel::UpdateFriendButtons()
{
    toolbar_->UpdateFriendButtons();
}

void ChatPanel::RegisterScreenShotCallback()
{
    toolbar_->RegisterScreenShotCallback();
}

void ChatPanel::OnButtonForwardClick(wxCommandEvent&)
{
    transfer_->OnTransferButton();
}

void ChatPanel::OnButtonEndServiceClick(wxCommandEvent&)
{
    // With no upload running the question is skipped, as || stops at its first true side. With one
    // running, the end-service dialog follows only after the merchant has agreed to leave the
    // upload.
    if (!IsUploading() || transfer_->ConfirmLeavingUpload())
        serviceEnd_->ConfirmEndService();
}

void ChatPanel::OnButtonAskCommentClick(wxCommandEvent&)
{
    serviceEnd_->OnAskCommentClick();
}

void ChatPanel::OnButtonSuggestionClick(wxCommandEvent&)
{
    toolbar_->OnSuggestionClick();
}

void ChatPanel::OnButtonSiteMessageClick(wxCommandEvent&)
{
    siteMessage_->OnButtonClick();
}

// ---- the buyer ----

void ChatPanel::SetWindow(IConversationWindow* window)
{
    window_ = window;
}

void ChatPanel::SetOwner(UiUpdateBase* owner)
{
    owner_ = owner;
}

// Takes over the buyer and sets up what depends on who that is. userJid_ has to be stored first:
// the requests use it, and UpdateTransferButton ignores a peer whose jid differs from it. A null
// user clears user_ but leaves the jid and the buttons as they were.
void ChatPanel::SetUser(const std::shared_ptr<UserInfo>& user)
{
    user_ = user;
    if (!user_)
        return;
    userJid_ = user_->GetUserJid();
    const wxString ownJid = OwnJid();
    // Before a login there is no one to ask.
    if (transcation_ && IMClient::Instance()->IsLoginSucceeded())
    {
        transcation_->GetServedInfo(userJid_, ownJid);
        transcation_->GetProductInfo(userJid_, ownJid);
    }
    const int buyerType = user_->GetGuessedIdType();
    UpdateTransferButton(*user_);
    // Only a buyer's service can end, and only while the merchant serves that buyer.
    m_endServiceButton->Show(buyerType == AccountKind::Buyer);
    m_endServiceButton->Enable(user_->GetIsServing());
    workOrder_.SetUserJid(userJid_);
    const std::shared_ptr<UserInfo> own = UserManager::Instance()->GetCurrentUser();
    // The invitation is for a peer whose kind ranks below the merchant's own: a seller sees it
    // towards a buyer, but not towards another seller. With no current user it stays hidden.
    m_askCommentButton->Show(own && buyerType < own->GetGuessedIdType());
    Layout();
}

void ChatPanel::SetUserJid(const wxString& jid)
{
    userJid_ = jid;
}

IConversationWindow* ChatPanel::Owner() const
{
    return window_;
}

UiUpdateBase* ChatPanel::OwnerModule() const
{
    return owner_;
}

// Empty while there is no current user. DeliverMessage compares senders with this value, so
// without a user a message with a sender counts as someone else's.
wxString ChatPanel::OwnJid() const
{
    const std::shared_ptr<UserInfo> own = UserManager::Instance()->GetCurrentUser();
    return own ? own->GetUserJid() : wxString();
}

// Looks the buyer up in the user manager on each call instead of using user_, so a kind learned
// later counts. An unknown buyer gives 0.
int ChatPanel::BuyerGuessedIdType() const
{
    const std::shared_ptr<UserInfo> buyer = UserManager::Instance()->GetUser(userJid_);
    return buyer ? buyer->GetGuessedIdType() : 0;
}

// ---- rendering ----

void ChatPanel::BeginMessage(const MessageBase* base, bool append)
{
    const auto* message = dynamic_cast<const Message*>(base);
    if (!message)
        return;
    const std::shared_ptr<UserInfo> own = UserManager::Instance()->GetCurrentUser();
    const std::shared_ptr<UserInfo> sender = UserManager::Instance()->GetUser(message->GetFrom());
    const SenderNaming::Look look = SenderNaming::Of(*message, own.get(), sender.get());
    const int kind = look.kind;
    const bool mine = look.mine;
    // The conversation speaks to the merchant: their own lines go under "我".
    const wxString name = mine ? wxString::FromUTF8("我") : look.name;

    // Has to be read before anything is added: the new item makes the history longer, and a view
    // that was at the bottom would no longer count as being there.
    const bool atBottom = m_historyView->AtBottom();
    NoteShown(*message);
    // A buyer's foreign link is masked before it gets here: the mark of the parse still warns.
    const bool unsafe =
        message->GetDirection() == Message::Received && (message->HasUnsafeUrls() || message->GetIsIllegalLink());
    const wxString warning = wxString::FromUTF8("此留言中包含非Korvex域名的链接，为了保证您的账户安全，建议不要轻易打开，"
                                       "同时不要在任何非Korvex网址下输入您的账号及密码【Korvex】");
    if (message->IsSystemMessage())
    {
        if (append)
            m_historyView->AppendSystemMessage(message->GetContent(), message->GetTime(), message->GetUid());
        else
            m_historyView->PrependSystemMessage(message->GetContent(), wxDateTime::Now(), message->GetUid());
    }
    else
    {
        // The warning belongs under its message in both directions. When prepending, what is added
        // later ends up higher, so the warning goes in first and the message then lands above it;
        // when appending, the warning follows the item.
        if (unsafe && !append)
            m_historyView->PrependSystemMessage(warning, wxDateTime::Now(), wxString());
        currentItem_ = append ? m_historyView->AppendItem(kind, name, message->GetTime())
                              : m_historyView->PrependItem(kind, name, message->GetTime());
        if (const std::shared_ptr<MessageItem> item = m_historyView->FindItem(currentItem_))
        {
            item->SetIsMe(mine);
            // The uid and content kept on the item are used later: the uid finds it for
            // SetSendType and keeps NotYetShown from adding it twice, and OnResendMessage sends
            // the content again.
            item->SetMessageUid(message->GetUid());
            item->SetMessageContent(message->GetContent());
        }
        if (unsafe && append)
            m_historyView->AppendSystemMessage(warning, wxDateTime::Now(), wxString());
    }
    if (atBottom)
        m_historyView->ScrollToBottom();
    // Handed on to EndMessage: the parts still to come make the item grow, so the scroll just done
    // may not be enough.
    bottomBeforeMessage_ = atBottom;
    AskDeviceOf(*message);
}

// Asks the server once which device the buyer uses. It needs valid service information about this
// very sender, and the FromMessage flag must still be clear; the flag is set before the request
// goes out, so further messages do not repeat it.
void ChatPanel::AskDeviceOf(const Message& message)
{
    if (!serveInfo_.IsOk() || serveInfo_.GetUserJid() != message.GetFrom() || serveInfo_.GetFromMessage())
        return;
    const wxString resource = message.GetFromResource();
    if (!resource.Contains("_"))
        return;
    // The device is what follows the first underscore: "app_phone_7" gives "phone_7", while "app_"
    // gives nothing and asks nothing.
    const wxString device = resource.AfterFirst('_');
    if (device.empty())
        return;
    serveInfo_.SetFromMessage(true);
    if (transcation_)
        transcation_->GetUserLastLoginDevice(message.GetFrom(), device);
}

void ChatPanel::EndMessage(const MessageBase*)
{
    // The parts follow the view to the bottom once, here: asking after each part would measure
    // the growing item again every time, and one message of 10,000 emoji tokens would cost the
    // square of its length.
    if (bottomBeforeMessage_ && currentItem_ != MessageHistoryWindow::InvalidId)
        m_historyView->ScrollToBottom();
    // Both are reset so that nothing carries over: a part that came without BeginMessage would
    // otherwise be added to the previous message, and a base that BeginMessage refuses would still
    // scroll the view.
    bottomBeforeMessage_ = false;
    currentItem_ = MessageHistoryWindow::InvalidId;
}

void ChatPanel::RenderComplexPart(const MessageComplexPartBase* part)
{
    // The delegate, the owner module and the jid are passed at each call, because they can be set
    // or changed after the helper was made.
    complexParts_->Render(*part, currentItem_, {transcation_, OwnerModule(), userJid_});
}

void ChatPanel::RenderWebAddressPart(const MessageWebAddressPartBase* part)
{
    m_historyView->AppendWebAddress(currentItem_, part->GetAddress());
}

void ChatPanel::RenderTextPart(const MessageTextPartBase* part)
{
    m_historyView->AppendText(currentItem_, part->GetText(), false);
}

void ChatPanel::RenderImagePart(const MessageImagePartBase* part)
{
    pictures_->Append(currentItem_, *part);
}

void ChatPanel::RenderEmojiPart(const MessageEmojiPartBase* part)
{
    m_historyView->AppendEmoji(currentItem_, part->GetText());
}

// Shows a message at the end and goes there even if the merchant had scrolled up. Plain
// RenderWith, as in ShowLocalNotice, follows only a view that was at the bottom already.
void ChatPanel::RenderAppended(const Message& message)
{
    message.RenderWith(this, true);
    m_historyView->ScrollToBottom();
}

void ChatPanel::DeliverMessages(const std::deque<Message>& messages)
{
    // A batch of messages, even an empty one, ends the wait; ShowHistoryMessages and ShowMessages
    // do the same.
    awaitsNewest_ = false;
    for (const Message& message : messages)
        DeliverMessage(message);
    m_historyView->ScrollToBottom();
}

// Shows one live message and what it brings with it, in reading order: the message, a notice about
// the merchant's own blocked link, the welcome line when the message says that the buyer entered,
// and the busy or away answer. The extra lines are drawn locally and are not sent from here.
void ChatPanel::DeliverMessage(const Message& message)
{
    RenderAppended(message);
    // The notice speaks of what the merchant sent; a buyer's link has its warning already.
    const bool mine = message.GetFrom() == OwnJid();
    if (mine && message.GetIsIllegalLink() && BuyerGuessedIdType() == AccountKind::Buyer)
        ShowLocalNotice(wxString::FromUTF8("您发送了非Korvex域名的链接，为了保证您和他人的账户安全，已将其屏蔽。【Korvex】"));
    const wxString welcome = SignedInSetting::Of(UserSettings::welmsg);
    // Three conditions must hold: the subject announces an entering user, the setting is exactly
    // "1", and there is a welcome text. An empty text would add a blank line.
    if (message.GetSubject() == Message::subjectSysUserEnter && SignedInSetting::Of(UserSettings::isWelcome) == "1" &&
        !welcome.empty())
        ShowLocalLine(welcome);
    if (!mine)
        ShowPresenceReply(message);
    // Keeps the last thing the other side really said. System lines and the merchant's own
    // messages do not replace it.
    if (!message.IsSystemMessage() && !mine)
        lastReceived_ = message;
}

// The chat window sends the busy or away answer; the conversation shows it, by the same rule.
void ChatPanel::ShowPresenceReply(const Message& message)
{
    const std::shared_ptr<UserInfo> own = UserManager::Instance()->GetCurrentUser();
    // The policy decides from the message and the merchant's presence, which counts as 0 without a
    // current user. An empty answer means that nothing is to be shown.
    const wxString text = StoredIncomingPolicy::Make().ReplyTo(message, own ? own->GetXmppShow() : 0).text;
    if (!text.empty())
        ShowLocalLine(text);
}

// Looks like a message from the merchant, since it is made from their jid to the buyer's, but it
// does not go through IMClient: it adds a line to the history and no more.
void ChatPanel::ShowLocalLine(const wxString& text)
{
    RenderAppended(Message::Create(Message::Sent, OwnJid(), userJid_, text, wxDateTime::Now(), false));
}

// Adds a notice from the panel itself. The jids run from the buyer to the merchant, the subject
// marks it as a warning, and it is kept out of the recent messages. A merchant reading further up
// is not pulled down by it.
void ChatPanel::ShowLocalNotice(const wxString& text)
{
    Message notice = Message::Create(Message::Sent, userJid_, OwnJid(), text, wxDateTime::Now(), false);
    notice.SetSubject(Message::subjectWarnTime);
    notice.SetShowRecentMessage(false);
    notice.RenderWith(this, true);
}

void ChatPanel::ShowHistoryMessages(const std::deque<Message>& messages)
{
    awaitsNewest_ = false;
    const bool atBottom = m_historyView->AtBottom();
    std::deque<Message> older = NotYetShown(messages);
    // The line goes in before the messages: those prepended afterwards land above it, so it
    // divides them from what was already on view. When the whole batch is on view already, no line
    // is added.
    if (!older.empty())
        m_historyView->PrependHistoryLine(wxDateTime::Now());
    PrependInTimeOrder(std::move(older));
    if (atBottom)
        m_historyView->ScrollToBottom();
}

void ChatPanel::SortHistory()
{
    m_historyView->SortItem();
}

void ChatPanel::ShowMessages(const std::deque<Message>& messages, bool append)
{
    awaitsNewest_ = false;
    const bool atBottom = m_historyView->AtBottom();
    if (append)
    {
        // Appended messages keep the order they came in and are not compared with the history. The
        // filter and the sorting apply to prepending.
        for (const Message& message : messages)
            message.RenderWith(this, true);
    }
    else
        PrependInTimeOrder(NotYetShown(messages));
    if (atBottom)
        m_historyView->ScrollToBottom();
}

// The server answers some batches oldest first and others newest first: prepended newest
// first, any batch reads oldest to newest from the top down.
void ChatPanel::PrependInTimeOrder(std::deque<Message> messages)
{
    const auto sortKey = [](const Message& message) {
        // A message without a valid time gets the key 0 and so sorts as the oldest, ending up at
        // the top of its batch. Reading the value of an invalid wxDateTime is not allowed, hence
        // the test.
        return message.GetTime().IsValid() ? message.GetTime().GetValue() : wxLongLong(0);
    };
    // Times 10:02, 10:01 and 10:03 are sorted to 10:01, 10:02, 10:03. The loop below then prepends
    // 10:03, 10:02 and 10:01, so 10:01 is on top. The stable sort leaves messages with the same
    // time in the order of the batch.
    std::stable_sort(messages.begin(), messages.end(),
                     [&](const Message& a, const Message& b) { return sortKey(a) < sortKey(b); });
    for (auto message = messages.rbegin(); message != messages.rend(); ++message)
        message->RenderWith(this, false);
}

// A pull's answer may hold the live message that opened the conversation.
// What is shown is read from the history itself, so a cleared history takes a pull again.
std::deque<Message> ChatPanel::NotYetShown(const std::deque<Message>& messages) const
{
    std::set<wxString> shown;
    for (const std::shared_ptr<MessageItem>& item : m_historyView->GetItems())
        if (!item->GetMessageUid().empty())
            shown.insert(item->GetMessageUid());
    std::deque<Message> fresh;
    std::copy_if(messages.begin(), messages.end(), std::back_inserter(fresh), [&shown](const Message& message) {
        // A message without a uid cannot be recognised, so it is kept rather than dropped. Items
        // without one are left out of the set for the same reason.
        return message.GetUid().empty() || shown.count(message.GetUid()) == 0;
    });
    return fresh;
}

// Keeps the latest valid time among the messages rendered. Prepending older ones does not move it
// back, and a message without a time leaves it alone.
void ChatPanel::NoteShown(const Message& message)
{
    const wxDateTime time = message.GetTime();
    if (time.IsValid() && (!newestShown_.IsValid() || time.IsLaterThan(newestShown_)))
        newestShown_ = time;
}

// ---- image transfers ----

void ChatPanel::OnFileDownload(FileDownloadEvent& event)
{
    // GetUserJid carries the picture's name in this event. The cards are told of each download,
    // while the pictures hear only of names they are waiting for. Status 1 means success.
    cards_->OnDownloaded(event.GetUserJid(), event.GetStatus() == 1);
    if (pictures_->IsPending(event.GetUserJid()))
        pictures_->OnDownloaded(event.GetUserJid(), event.GetStatus() == 1);
}

bool ChatPanel::IsLoadingPicture(const wxString& name) const
{
    return pictures_->IsPending(name);
}

void ChatPanel::OnAnimationLoad(AnimationLoadEvent& event)
{
    ReplaceAnimation(event);
}

void ChatPanel::ReplaceAnimation(AnimationLoadEvent& event)
{
    pictures_->ReplaceAnimation(event.GetUserJid());
}

// Counts an uploaded picture towards the batch. Once the batch is complete its message is sent; if
// it failed, the merchant is told. With another outcome there is nothing to do yet, and the hint
// stays.
void ChatPanel::OnFileUpload(FileUploadEvent& event)
{
    const ChatPictureBatch::Outcome outcome =
        batch_->OnUploaded(event.GetStatus() == 1, event.GetUserJid(), event.GetSecondValue());
    if (outcome == ChatPictureBatch::Outcome::Complete || outcome == ChatPictureBatch::Outcome::Failed)
        ClearPictureHint();
    if (outcome == ChatPictureBatch::Outcome::Complete)
        SendPictureBatch();
    else if (outcome == ChatPictureBatch::Outcome::Failed)
    {
        ShowSendTip(wxString::FromUTF8("图片发送失败！"));
        PanelLogger().Info(wxString::FromUTF8("图片发送失败！"));
    }
}

// ---- sending ----

bool ChatPanel::SendMessage(const wxString& text)
{
    PanelLogger().Info("SendMessage to " + userJid_ + " msg:" + text);
    Message message = Message::Create(Message::Sent, OwnJid(), userJid_, text, wxDateTime::Now(), false);
    const bool masked = message.GetIsIllegalLink() && BuyerGuessedIdType() == AccountKind::Buyer;
    // The buyer receives what the history shows: the links the notice says were blocked.
    if (masked)
        message.ReParseIllegalLink(message.GetContent());
    if (!IMClient::Instance()->SendMessageW(message))
        return false;
    RenderAppended(message);
    // The state is set by uid, so the item has to be in the history already: RenderAppended comes
    // first. The answer in OnUiUpdateSendState later replaces this state.
    m_historyView->SetSendType(message.GetUid(), MessageItem::SEND_SENDING);
    TellWindowSent(message);
    if (masked)
        ShowLocalNotice(wxString::FromUTF8("您发送了非Korvex域名的链接，为了保证您和他人的账户安全，已将其屏蔽。【Korvex】"));
    return true;
}

void ChatPanel::TellWindowSent(const Message& message)
{
    // A panel the window let go of reports nothing.
    if (owner_ && window_)
        window_->OwnMessageSent(userJid_, message);
}

// The checks before sending, in this order: a blacklisted buyer, an empty editor, a picture batch
// still uploading. The last one keeps a later message from overtaking the one whose pictures are
// on their way. In all three cases the editor's content stays.
void ChatPanel::SendMessage()
{
    if (CheckBlacklisted())
        return;
    if (m_editor->IsEmpty())
    {
        ShowSendTip(wxString::FromUTF8("您没有输入任何内容哦！"));
        return;
    }
    if (batch_->IsPending())
    {
        ShowSendTip(wxString::FromUTF8("正在发送消息，请稍候！"));
        PanelLogger().Info(wxString::FromUTF8("正在发送图片，不能发送后续消息"));
        return;
    }
    SendEditorContent();
}

void ChatPanel::SendEditorContent()
{
    MessageEditContent content = m_editor->GetContent();
    // Pictures that exist only in memory become files first, so the size check below covers them
    // and they can be uploaded as the others are.
    content.SaveMemoryImagesToFiles();
    if (!content.CheckLocalImageFileSizes(MaxPictureBytes))
    {
        ShowBox(wxString::FromUTF8("发送失败，一个或者多个图片大小超过2M。"));
        return;
    }
    // Without local files the text goes out at once, and the editor is emptied only after success.
    // With files, the content moves into the batch and the editor is cleared right away; the
    // message follows in SendPictureBatch after the last upload.
    if (content.GetLocalFiles().empty())
    {
        if (SendMessage(content.GetAsMessageText()))
            m_editor->Clear();
        else
            ShowSendTip(wxString::FromUTF8("发送失败，请检查网络，重新登录或稍后再试！"));
        return;
    }
    batch_->Start(std::move(content), [this](const wxString& copy) { UploadImage(copy); });
    m_editor->Clear();
}

void ChatPanel::UploadImage(const wxString& copy)
{
    m_historyView->SetHint(PictureSendingHint());
    if (transcation_)
        transcation_->UploadImage(copy);
}

void ChatPanel::ClearPictureHint()
{
    // Another hint may have taken its place in the meantime, such as the one about a blacklisted
    // buyer. That one has its own timer and must not be removed here.
    if (m_historyView->GetHint() == PictureSendingHint())
        m_historyView->SetHint(wxString());
}

void ChatPanel::SendPictureBatch()
{
    // Take hands the content over before sending, so the batch no longer holds it whichever way
    // the send turns out.
    MessageEditContent content = batch_->Take();
    const wxString text = content.GetAsMessageText();
    if (SendMessage(text))
        return;
    // Nothing the merchant composed is lost: the message goes back into the editor.
    m_editor->AddData(text);
    ShowSendTip(wxString::FromUTF8("发送失败，请检查网络，重新登录或稍后再试！"));
}

// True means that sending is refused and the merchant has been told, so a caller just returns. A
// buyer the user manager does not know does not count as blacklisted.
bool ChatPanel::CheckBlacklisted()
{
    const std::shared_ptr<UserInfo> buyer = UserManager::Instance()->GetUser(userJid_);
    if (!buyer || !buyer->Blacklisted())
        return false;
    const wxString text = wxString::Format(wxString::FromUTF8("您已将 %s 加入黑名单，不能发送消息或图片！"),
                                           PubTools::IsolatedName(buyer->GetDisplayName()));
    m_historyView->SetHint(text);
    m_hintTimer.StartOnce(static_cast<int>(periods_.hint.count()));
    ShowSendTip(text);
    PanelLogger().Info(text);
    return true;
}

// Puts the tip's lower right corner on a point given in panel coordinates. If that point is (500,
// 300) on the screen and the tip is 120 by 30, its upper left corner goes to (380, 270). The text
// is set before the size is read, so the place fits the new text.
void ChatPanel::ShowTip(const wxString& text, const wxPoint& point)
{
    tip_->SetTip(text);
    const wxPoint corner = ClientToScreen(point);
    const wxSize size = tip_->GetSize();
    tip_->Move(corner.x - size.GetWidth(), corner.y - size.GetHeight());
    tip_->Show();
    // Starting a running timer begins its period anew, so a second tip gets its full time and is
    // not hidden by the first one's end.
    m_tipTimer.StartOnce(static_cast<int>(periods_.tip.count()));
}

void ChatPanel::ShowSendTip(const wxString& text)
{
    const wxRect button = m_sendButton->GetRect();
    ShowTip(text, wxPoint(button.GetRight(), button.GetTop() - 5));
}

// Shows a modal message box that can outlive the panel's wish to stay. The shared pointer keeps
// the box alive until ShowModal has returned, even if Destroy released it from dialogs_ meanwhile.
// Callers may still return normally afterwards, since FinishClose only schedules the deletion.
void ChatPanel::ShowBox(const wxString& text)
{
    const std::shared_ptr<UserTipDialog> box =
        dialogs_.Hold(ChatPanelDialogs::MessageBox, new UserTipDialog(wxGetTopLevelParent(this)));
    box->SetPlainMessage(text);
    box->SetFirstButtonLabel(wxString::FromUTF8("确定"));
    box->ShowModal();
    // If the holder no longer has this box, the panel was told to close while it was open. Destroy
    // then left the closing to this handler.
    if (!dialogs_.Holds(ChatPanelDialogs::MessageBox, box.get()))
        FinishClose();
}

void ChatPanel::OnButtonSendClick(wxCommandEvent&)
{
    if (!IMClient::Instance()->IsConnected())
    {
        ShowSendTip(wxString::FromUTF8("发送失败，请检查网络，重新登录或稍后再试！"));
        return;
    }
    SendMessage();
    FocusEditor();
}

// Lets the merchant pick an existing file. An empty path means cancelled or closing; panelGone
// tells the two apart, and a caller must then do nothing more with the panel. The dialog is held
// in dialogs_ so that Destroy can end it.
wxString ChatPanel::ChooseFile(const wxString& message, const wxString& wildcard, bool& panelGone)
{
    panelGone = false;
    const std::shared_ptr<wxFileDialog> dialog = dialogs_.HoldFileDialog(
        new OptimizeFileDialog(wxGetTopLevelParent(this), message, wxString(), wxString(), wildcard,
                               wxFD_OPEN | wxFD_FILE_MUST_EXIST));
    dialog->Centre(wxBOTH);
    wxString path;
    const int answer = fileChooser_(*dialog, path);
    if (fileDialogEnded_)
    {
        // The panel was closed while the dialog ran; it waited for this handler to return.
        panelGone = true;
        FinishClose();
        return wxString();
    }
    dialogs_.ReleaseFileDialog();
    if (answer != wxID_OK)
        return wxString();
    // Reached only after OK, so a cancelled dialog does not change the remembered choice.
    OptimizeFileDialog::RememberChoice(path);
    return path;
}

// The chosen picture is placed in the editor and not sent; it leaves with the next message through
// SendEditorContent, which checks the sizes again. A picture of exactly MaxPictureBytes is
// accepted.
void ChatPanel::OnButtonSendImageClick(wxCommandEvent&)
{
    if (CheckBlacklisted())
        return;
    bool gone = false;
    const wxString path = ChooseFile("Open Image File",
                                     "Image Files (*.png; *.jpg; *.jpeg; *.gif)|*.png;*.jpg;*.jpeg;*.gif|"
                                     "PNG Files (*.png)|*.png|JPEG Files (*.jpg; *.jpeg)|*.jpg;*.jpeg|"
                                     "GIF Files (*.gif)|*.gif",
                                     gone);
    if (gone || path.empty())
        return;
    if (wxFileName::GetSize(path) > wxULongLong(MaxPictureBytes))
    {
        ShowBox(wxString::FromUTF8("上传图片不能超过2M！"));
        return;
    }
    wxArrayString paths;
    paths.Add(path);
    m_editor->ReplaceWithLocalBitmaps(paths);
    FocusEditor();
}

// Unlike a picture, a file is uploaded at once. Each refusal is a notice in the history, and an
// upload already running blocks a second one, as upload_ follows a single transfer. A file of
// exactly MaxFileBytes passes; one whose size cannot be read ends the handler without a word.
void ChatPanel::OnButtonSendFileClick(wxCommandEvent&)
{
    if (CheckBlacklisted())
        return;
    bool gone = false;
    const wxString path = ChooseFile(wxString(), wxString(), gone);
    if (gone || path.empty())
        return;
    const wxULongLong size = wxFileName::GetSize(path);
    if (size == wxInvalidSize)
        return;
    if (size > wxULongLong(MaxFileBytes))
        ShowLocalNotice(wxString::FromUTF8("上传文件不能超过20M！"));
    else if (size == 0)
        ShowLocalNotice(wxString::FromUTF8("禁止发送空文件！"));
    else if (upload_->IsUploading())
        ShowLocalNotice(wxString::FromUTF8("请等待当前文件上传完成"));
    else
        StartFileUpload(wxFileName(path).GetFullPath());
}

// Starts the upload and gives the same file object to upload_, which shows its progress. The end
// comes back as a command: OnUiUpdateSendFile passes the file to upload_, whose host can then call
// SendFileMessage. The path, result object and parameters must be set before UploadHttpFile.
void ChatPanel::StartFileUpload(const wxString& path)
{
    HttpUiDelegate& http = MainUi::Instance()->GetHttpDelegate();
    HttpFile* file = http.CreateHttpFile(OwnerModule(), PanelFileUploadKind);
    file->SetHttpFileType(PanelFileUploadKind);
    file->SetFileUrl("im/upload/uploadSingleFile");
    file->SetFilePath(path);
    file->SetResult(std::make_shared<HttpFileUploadResult>());
    file->AddParam("userJid", userJid_, true);
    http.UploadHttpFile(file);
    upload_->Start(file, periods_.upload);
}

// The message for an uploaded file. It is shown and reported like a typed one, but its links are
// not masked and it gets no sending state.
bool ChatPanel::SendFileMessage(const wxString& text)
{
    Message message = Message::Create(Message::Sent, OwnJid(), userJid_, text, wxDateTime::Now(), false);
    if (!IMClient::Instance()->SendMessageW(message))
        return false;
    RenderAppended(message);
    TellWindowSent(message);
    return true;
}

int ChatPanel::GetUploadState() const
{
    return upload_->IsUploading() ? 1 : 0;
}

void ChatPanel::SetUploadState(int state)
{
    // The state 1 stands for uploading, as in GetUploadState; other numbers count as not
    // uploading.
    upload_->SetUploading(state == 1);
}

void ChatPanel::CancelUpload()
{
    upload_->Cancel();
}

void ChatPanel::OnCancelUpload(MessageHistoryWindowCancelUploadEvent&)
{
    CancelUpload();
}

// ---- commands ----

bool ChatPanel::Update(UiParam* param)
{
    switch (param->GetCommand())
    {
    case UI_CMD_SEND_STATE:
        OnUiUpdateSendState(*param);
        return false;
    case UI_CMD_FILE_ANSWER:
        OnUiUpdateSendFile(*param);
        return false;
    default:
        return false;
    }
}

void ChatPanel::OnUiUpdateSendState(const UiParam& param)
{
    const SendStatePayload state = SendStatePayload::ReadFrom(param);
    // An empty jid is let through, and the message uid then has to find the item. A jid that names
    // another buyer ends it here.
    if (!state.jid.empty() && state.jid != userJid_)
        return;
    const wxString& uid = state.messageUid;
    // Success marks the item as sent. A failure marks it failed and returns, which keeps the
    // system line filed under the same uid. A failure for a message already in PanelSentState
    // changes no state, and goes on to remove that line as success does.
    if (state.sent)
        m_historyView->SetSendType(uid, MessageItem::SEND_SENT);
    else if (m_historyView->GetSendType(uid) != PanelSentState)
    {
        m_historyView->SetSendType(uid, MessageItem::SEND_FAILED);
        return;
    }
    m_historyView->DeleteSystemItem(uid);
}

// With false, the attempt to end came to nothing and just the button is freed again. With true,
// the controls for answering are disabled until ReopenService; the history and the history toggle
// stay usable.
void ChatPanel::ShowServiceEnd(bool ended)
{
    if (!ended)
    {
        m_endServiceButton->Enable();
        m_endServiceButton->Refresh();
        return;
    }
    serviceEnded_ = true;
    for (wxWindow* control : ServiceControls())
        control->Disable();
    if (rightColumnMode_ == PhraseColumn)
    {
        // Setting the value from code raises no toggle event, so OnPhraseToggle does not run; the
        // column mode is therefore set by hand.
        m_phraseToggle->SetValue(false);
        rightColumnMode_ = InformationColumn;
    }
}

// One list for disabling and enabling, so that ReopenService gives back exactly what
// ShowServiceEnd took. A control that should be dead after the end of service belongs here.
std::vector<wxWindow*> ChatPanel::ServiceControls() const
{
    return {m_endServiceButton, m_sendButton,       m_sendImageButton,  m_emojiButton,  m_sendFileButton,
            m_transferButton,   m_screenshotToggle, m_askCommentButton, m_phraseToggle, m_editor};
}

// The history stays: the merchant answers the buyer who came back with what was said before
// in view.
void ChatPanel::ReopenService()
{
    if (!serviceEnded_)
        return;
    serviceEnded_ = false;
    for (wxWindow* control : ServiceControls())
        control->Enable();
    // Has to follow the loop, which enabled the end-service button along with the rest: this sets
    // it back to whether the buyer is being served.
    UpdateServingState(userJid_);
}

void ChatPanel::ShowPeerWriting()
{
    lastTypingNotice_ = periods_.now();
}

// Whole seconds are compared: with a period of 5, a notice 5.9 seconds old still counts, because
// it gives 5, and at 6 seconds it no longer does.
bool ChatPanel::IsPeerWriting() const
{
    const wxTimeSpan since = periods_.now() - lastTypingNotice_;
    return since.GetSeconds() <= periods_.typing.count();
}

void ChatPanel::ShowLastDevice(const wxString& device)
{
    // The device is known now, so the flag is set here too and AskDeviceOf will not ask for it.
    serveInfo_.SetFromMessage(true);
    serveInfo_.SetClient(device);
}

void ChatPanel::ShowOrderCard(IMsg& answer)
{
    cards_->OnOrderInfo(answer, userJid_);
}

void ChatPanel::ShowProductCard(IMsg& answer)
{
    cards_->OnProductInfo(answer, userJid_, complexParts_->GetProductCards());
}

void ChatPanel::ShowSiteMessageSent(IMsg& answer)
{
    siteMessage_->OnSendAnswered(answer);
}

void ChatPanel::ShowTransferRegistered(IMsg& answer)
{
    transfer_->OnTransferRegistered(answer);
}

// Passes the end of a file transfer to the upload helper. A parameter of another type, or one that
// names another buyer, is refused; with an empty jid the helper decides by the file itself.
bool ChatPanel::OnUiUpdateSendFile(const UiParam& param)
{
    // The window's file answer carries no jid; the transfer itself tells whose it is.
    const auto* ended = dynamic_cast<const UiParamHttpFile*>(&param);
    const wxString jid = UserPayload::ReadFrom(param).jid;
    if (!ended || (!jid.empty() && jid != userJid_))
        return false;
    return upload_->OnEnded(ended->GetFile());
}

void ChatPanel::OnResendMessage(MessageHistoryWindowReSendMsgEvent& event)
{
    const wxString uid = event.GeMessageUidId();
    const wxString content = m_historyView->GetMessageContent(uid);
    if (uid.empty() || content.empty())
        return;
    // Sent again under its own id, as the history shows it: a server that had the first copy
    // after all takes this one for the same message, so the buyer never gets it twice.
    Message message = Message::Create(Message::Sent, OwnJid(), userJid_, content, wxDateTime::Now(), false);
    message.SetUid(uid);
    // When the client does not take the message, the item keeps its failed state and can be
    // clicked again. No new item is rendered in either case; the old one just changes its state.
    if (!IMClient::Instance()->SendMessageW(message))
    {
        ShowSendTip(wxString::FromUTF8("发送失败，请检查网络，重新登录或稍后再试！"));
        return;
    }
    m_historyView->SetSendType(uid, MessageItem::SEND_SENDING);
    m_historyView->DeleteSystemItem(uid);
}

// False means that the jid is another conversation's. A buyer missing from the user manager counts
// as not served, which disables the button.
bool ChatPanel::UpdateServingState(const wxString& jid)
{
    if (jid != userJid_)
        return false;
    const std::shared_ptr<UserInfo> buyer = UserManager::Instance()->GetUser(userJid_);
    m_endServiceButton->Enable(buyer && buyer->GetIsServing());
    LayoutSoon();
    return true;
}

// Every message of a burst may change the state: the panel is laid out once, after the burst.
void ChatPanel::LayoutSoon()
{
    if (layoutPending_)
        return;
    layoutPending_ = true;
    // The flag is cleared before the layout, so a change that comes during it can ask for another
    // one. Pending calls are dropped when a window is deleted, so this does not run on a panel
    // that is gone.
    CallAfter([this] {
        layoutPending_ = false;
        Layout();
    });
}

// Only a buyer can be transferred. The early return when the button is already right spares a
// layout, which would otherwise follow each update of the peer.
void ChatPanel::UpdateTransferButton(const UserInfo& peer)
{
    if (peer.GetUserJid() != userJid_)
        return;
    const bool buyer = peer.GetGuessedIdType() == AccountKind::Buyer;
    if (m_transferButton->IsShown() == buyer)
        return;
    m_transferButton->Show(buyer);
    Layout();
}

// ---- the window around ----

// Every conversation that opens applies the mode to every panel: a burst of buyers would set
// each send button's tooltip again per arriving message.
void ChatPanel::SetEnterMode(int mode, const wxString& tooltip)
{
    if (mode == enterMode_ && tooltip == m_sendButton->GetToolTipText())
        return;
    enterMode_ = mode;
    // Mode 1 makes Enter send the message; with other values Enter starts a new line.
    m_editor->SetEnterMode(mode == 1 ? MessageEditCtrl::EnterSends : MessageEditCtrl::EnterInsertsLineFeed);
    m_sendButton->SetToolTip(tooltip);
}

void ChatPanel::FocusEditor()
{
    VisibleFocus::Give(*m_editor);
}

void ChatPanel::AddTextWithEmoji(const wxString& text)
{
    phraseTip_->AddTextWithEmoji(text);
}

// Disables the views and tools as well as the controls in ServiceControls. It does not set
// serviceEnded_, so after this call alone ReopenService changes nothing.
void ChatPanel::DisableAll()
{
    for (wxWindow* control :
         {static_cast<wxWindow*>(m_historyView), static_cast<wxWindow*>(m_sendImageButton),
          static_cast<wxWindow*>(m_emojiButton), static_cast<wxWindow*>(m_sendFileButton),
          static_cast<wxWindow*>(m_transferButton), static_cast<wxWindow*>(m_screenshotToggle),
          static_cast<wxWindow*>(m_askCommentButton), static_cast<wxWindow*>(m_suggestionButton),
          static_cast<wxWindow*>(m_backOfficeButton), static_cast<wxWindow*>(m_addFriendToggle),
          static_cast<wxWindow*>(m_removeFriendToggle), static_cast<wxWindow*>(m_siteMessageButton),
          static_cast<wxWindow*>(m_workOrderToggle), static_cast<wxWindow*>(m_phraseToggle),
          static_cast<wxWindow*>(m_historyToggle), static_cast<wxWindow*>(m_editor), static_cast<wxWindow*>(m_tips),
          static_cast<wxWindow*>(m_counter), static_cast<wxWindow*>(m_endServiceButton),
          static_cast<wxWindow*>(m_sendButton), static_cast<wxWindow*>(m_sendModeButton)})
        control->Disable();
}

void ChatPanel::OnButtonSendModeClick(wxCommandEvent&)
{
    // The window owns the enter mode, so without a window there is no menu to show. The check mark
    // is read from the window each time the menu opens.
    IConversationWindow* owner = Owner();
    if (!owner)
        return;
    wxMenu menu;
    menu.AppendCheckItem(PanelMenuEnterSends, wxString::FromUTF8("按Enter键发送消息"));
    menu.AppendCheckItem(PanelMenuCtrlEnterSends, wxString::FromUTF8("按Ctrl+Enter键发送消息"));
    menu.Check(owner->GetEnterModeFlag() == 0 ? PanelMenuEnterSends : PanelMenuCtrlEnterSends, true);
    const wxRect button = m_sendModeButton->GetRect();
    PopupMenu(&menu, button.GetLeft(), button.GetBottom());
}

void ChatPanel::OnButtonEmojiClick(wxCommandEvent&)
{
    IConversationWindow* owner = Owner();
    if (!owner)
        return;
    wxPoint point = m_emojiButton->GetPosition();
    point.x += m_emojiButton->GetSize().GetWidth() / 2;
    // The press put the button's tooltip to rest (ChatPanelGui), so it does not stay over the
    // picker.
    owner->PopUpEmojiPicker(ClientToScreen(point), *m_editor);
}

// The phrase and history toggles exclude each other: pressing this one first releases the other
// and closes its tab. Releasing it brings the information column back. The mode is stored before
// the window adapts its size, because the size follows from it.
void ChatPanel::OnPhraseToggle(wxCommandEvent&)
{
    IConversationWindow* owner = Owner();
    if (m_historyToggle->GetValue())
    {
        m_historyToggle->SetValue(false);
        if (owner)
            owner->CloseHistoryTab();
    }
    if (m_phraseToggle->GetValue())
        ShowPhraseColumn(true);
    else if (owner)
        owner->ShowInfoColumn();
    rightColumnMode_ = m_phraseToggle->GetValue() ? PhraseColumn : InformationColumn;
    FocusEditor();
    if (owner)
        owner->AdaptSizeToColumn(rightColumnMode_ == InformationColumn);
}

// The counterpart of OnPhraseToggle. The focus returns to the editor only when the history closes.
// Without a window the toggles and the mode still change, and nothing else does.
void ChatPanel::OnHistoryToggle(wxCommandEvent&)
{
    IConversationWindow* owner = Owner();
    if (m_phraseToggle->GetValue())
    {
        m_phraseToggle->SetValue(false);
        if (owner)
            owner->ShowInfoColumn();
    }
    // The history tab lives in the information column.
    if (m_historyToggle->GetValue())
    {
        if (owner)
            owner->OpenHistoryTab(userJid_);
    }
    else
    {
        if (owner)
            owner->CloseHistoryTab();
        FocusEditor();
    }
    rightColumnMode_ = InformationColumn;
    if (owner)
        owner->AdaptSizeToColumn(rightColumnMode_ == InformationColumn);
}

void ChatPanel::SetHistoryToggle(bool pressed)
{
    m_historyToggle->SetValue(pressed);
}

void ChatPanel::SetPhraseToggle(bool pressed)
{
    m_phraseToggle->SetValue(pressed);
}

void ChatPanel::ShowPhraseColumn(bool show)
{
    if (IConversationWindow* owner = Owner())
        owner->ShowPhraseColumn(show);
}

// ---- timers and closing ----

void ChatPanel::OnTimer(wxTimerEvent& event)
{
    const wxTimer* timer = &event.GetTimer();
    if (timer == &m_hintTimer)
    {
        m_historyView->SetHint(wxString());
        m_hintTimer.Stop();
    }
    else if (timer == &m_tipTimer)
        tip_->Hide();
    else if (timer == &m_uploadTimer)
        upload_->UpdateProgress();
}

void ChatPanel::StopTimers()
{
    for (wxTimer* timer : {&m_hintTimer, &m_tipTimer, &m_phraseTipTimer, &m_uploadTimer})
        timer->Stop();
}

// Closes the panel, at once if no dialog is open. A modal dialog means that one of the panel's
// handlers is still on the stack, and deleting the panel under it would leave it working on freed
// memory. In that case the panel is hidden, false is returned, and the handler calls FinishClose
// when its dialog has ended.
bool ChatPanel::Destroy()
{
    // Closing has already begun and the deletion is left to FinishClose; a second call must not
    // delete the panel early.
    if (closing_)
        return false;
    // The file handler is still inside its modal call: it returns, sees the flag and closes.
    const bool fileDialogRuns = dialogs_.EndFileDialog(FileDialogAborted);
    // ChooseFile reads this flag after its modal call. It has to be set here, because the dialog's
    // answer alone looks like an ordinary cancel.
    fileDialogEnded_ = fileDialogEnded_ || fileDialogRuns;
    StopTimers();
    const bool dialogShown = dialogs_.ReleaseAll();
    // Both dialog calls have been made by now, so a running file dialog does not keep the other
    // dialogs from being released.
    if (fileDialogRuns || dialogShown)
    {
        closing_ = true;
        Hide();
        return false;
    }
    return ChatPanelGui::Destroy();
}

// The last step of a close that had to wait for a dialog. closing_ is set here too, so a Destroy
// arriving before the deletion returns at once. The deletion itself does not go through Destroy,
// so the flag does not hold it up.
void ChatPanel::FinishClose()
{
    closing_ = true;
    Hide();
    // Called from inside a handler of the panel's own controls: the panel goes once they
    // have returned.
    wxTheApp->ScheduleForDestruction(this);
}
