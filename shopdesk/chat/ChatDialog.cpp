/*
 * Runs the merchant's chat window, with one ChatPanel in the centre per conversation and a
 * placeholder panel when no conversation is open. A bus message enters through Update, runs the
 * window's own handler and then goes on to the header, the navigation column and the open panels,
 * while HTTP answers are routed by message type to the helper that deals with them. A conversation
 * is known in up to three places that have to agree: the panel map, a row in one of the navigation
 * lists and the conversation registry. The helpers share one request delegate and are built in the
 * constructor in dependency order. Hiding the window drops the conversations but keeps the window
 * for the next show, whereas Close saves the settings, releases the panels and helpers, leaves the
 * bus and destroys the window.
 */
#include "chat/ChatDialog.h"

#include <algorithm>

#include <wx/bmpbuttn.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/srchctrl.h>
#include <wx/stattext.h>

#include "BitmapToggleButton.h"
#include "CloseListBox.h"
#include "CustomComboBox.h"
#include "DatabaseManager.h"
#include "EmojiListBox.h"
#include "EmojiListBoxEvent.h"
#include "EncryptedLogger.h"
#include "IMClient.h"
#include "IQNotice.h"
#include "MessageEditCtrl.h"
#include "MessageHistoryWindow.h"
#include "RemoteImageManagerBase.h"
#include "RoundedCornerButton.h"
#include "ThemeProvider.h"
#include "TipWindow.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "UserSettings.h"
#include "bus/ChatCommand.h"
#include "bus/ChatUiParam.h"
#include "bus/MainBarCommand.h"
#include "bus/PhraseCommand.h"
#include "bus/PhraseRefreshPayload.h"
#include "bus/QueryIsServingEvent.h"
#include "bus/TrayCommand.h"
#include "bus/UiCommand.h"
#include "bus/UiModuleId.h"
#include "bus/UiParamHttp.h"
#include "bus/UiParamHttpFile.h"
#include "bus/UiParamXmpp.h"
#include "bus/UiParamXmppIqNotice.h"
#include "bus/UploadQueryPayload.h"
#include "bus/UserPayload.h"
#include "bus/VariantUiParam.h"
#include "chat/AvatarPanel.h"
#include "chat/ChatAnswerRoute.h"
#include "chat/ChatContactSearch.h"
#include "chat/ChatHistory.h"
#include "chat/ChatHttpAnswers.h"
#include "chat/ChatIncomingMessages.h"
#include "chat/ChatInfoColumn.h"
#include "chat/ChatItemLook.h"
#include "chat/ChatNavigationPanel.h"
#include "chat/ChatOrderMessage.h"
#include "chat/ChatPanel.h"
#include "chat/ChatPhraseFiles.h"
#include "chat/ChatPhraseTip.h"
#include "chat/ChatScreenCapture.h"
#include "chat/ChatTransferFlow.h"
#include "chat/CloseableButtonGroup.h"
#include "chat/MessageDequeClientData.h"
#include "chat/model/ConversationRegistry.h"
#include "chat/PhrasePanelForward.h"
#include "delegates/HttpTranscationDelegate.h"
#include "delegates/HttpUiDelegate.h"
#include "delegates/MainUi.h"
#include "dialogs/HtmlText.h"
#include "dialogs/SuggestionDialog.h"
#include "dialogs/UserInputTitleNoModelDialog.h"
#include "dialogs/UserTipDialog.h"
#include "phrases/ShortcutPhrasePanel.h"
#include "platform/SoundPlayer.h"
#include "platform/WindowAttention.h"
#include "platform/WindowStacking.h"
#include "protocol/GuiMsgTypes.h"
#include "protocol/HttpResultServiceNum.h"

namespace
{

// The two menu ids that OnEnterModeMenu acts on; an event with another id is skipped there so that
// other handlers can take it.
const int ChatMenuEnterSends = 10012;
const int ChatMenuCtrlEnterSends = 10013;
// AskQuestion returns this in place of a button id when the question was taken away while it was
// open. Callers must test it before they touch a panel again, because the panels may have gone
// with it.
const int ChatTipGone = -1;
// Compared with the guessed id type of a user, both for the served count and for messages with an
// illegal link.
const int ChatBuyerIdType = 1;
// Compared with the plain id type, not the guessed one, in NotifyUnread.
const int ChatColleagueIdType = 3;
// The size of a first opening, before the merchant chose one; the window may shrink to its
// minimum below it.
const int ChatFirstOpeningHeight = 600;
const int ChatTitleHeight = 36;
const int ChatBorderWidth = 1;
const int ChatTitleGap = 10;
// Used when the close question names a number of conversations; the shorter questions keep the
// dialog's default size.
const wxSize ChatCloseQuestionSize(330, 180);

// Literals are decoded as UTF-8 explicitly, so the Chinese texts do not depend on the locale of
// the machine. Input that is not valid UTF-8 gives an empty string.
wxString ChatText(const char* utf8)
{
    return wxString::FromUTF8(utf8);
}

// The logger is built at the first call, so it does not depend on the order in which global
// objects are initialised.
const EncryptedLogger& ChatLogger()
{
    static const EncryptedLogger logger("MainDialog");
    return logger;
}

// The merchant's settings exist only once someone signed in; before that every key is absent.
bool ChatSetting(const wxString& key, wxString& value)
{
    // The login test comes first and short-circuits, so UserSettings is not touched before the
    // login. In that case the caller's value is left as it was.
    return IMClient::Instance()->IsLoginSucceeded() && UserSettings::Instance()->GetSetting(key, value);
}

// An absent key reads as an empty string, which is why a test such as ChatSetting(key) == "1"
// treats a missing setting as switched off.
wxString ChatSetting(const wxString& key)
{
    wxString value;
    ChatSetting(key, value);
    return value;
}

// The outcome of ToLong decides, not the number it leaves behind: "480" gives 480, while an absent
// setting or a text that is not wholly a number gives 0. Callers therefore cannot tell a stored 0
// from no setting.
int ChatSettingNumber(const wxString& key)
{
    long value = 0;
    return ChatSetting(key).ToLong(&value) ? static_cast<int>(value) : 0;
}

// Flag 0 means that Enter sends; any other flag gives the Ctrl+Enter text. ApplyEnterModeFlag
// reads the same flag with the same split.
wxString ChatEnterModeTooltip(int flag)
{
    return flag == 0 ? ChatText("按Enter键发送消息，按Ctrl+Enter键换行") : ChatText("按Ctrl+Enter键发送消息，按Enter键换行");
}

// Popups that stay open while the merchant works hide themselves when they are done; the
// window lets go of those (a caller still holding one keeps it).
template <typename Dialog>
void ChatDropFinished(std::vector<wxSharedPtr<Dialog>>& dialogs)
{
    // Null entries are tested first and go too. A dialog that was handed out but is not shown by
    // the time of the next call counts as finished and is dropped from the list.
    dialogs.erase(std::remove_if(dialogs.begin(), dialogs.end(),
                                 [](const wxSharedPtr<Dialog>& dialog) { return !dialog || !dialog->IsShown(); }),
                  dialogs.end());
}
}

// The key under which the placeholder is created. It must not belong to a known user:
// CreateChatPanel stores panels with a user in panels_, and the placeholder has to stay out of
// that map so that clearing all conversations leaves it alive.
const wxString ChatDialog::PlaceholderJid = "m_panelEmptyInfo";

// The parent argument is ignored and the base gets nullptr, so this is an independent top-level
// window. The order of the steps below matters, since later parts take pointers to earlier ones.
ChatDialog::ChatDialog(wxWindow*) : ChatDialogGui(nullptr)
{
    ThemeProvider* theme = ThemeProvider::Instance();
    SetModuleId(UI_CHAT_WINDOW);
    SetBackgroundColour(theme->GetColor(ThemeColour::ChatCaptionRed));
    SetTitleColor(*wxWHITE);
    SetTitleAreaHeight(ChatTitleHeight);

    // Made before the other helpers because transfers_, phraseFiles_ and incoming_ are handed this
    // delegate when they are constructed, and the header, the column and the panels get it later.
    transcation_ = std::make_unique<HttpTranscationDelegate>();
    transcation_->SetOwner(this);
    transfers_ = std::make_unique<ChatTransferFlow>(*this, *transcation_);
    // The event is bound to the raw helper object, so transfers_ has to live as long as this
    // window can still receive the event.
    Bind(QUERY_IS_SERVING_EVENT, &ChatTransferFlow::OnQueryIsServing, transfers_.get());
    screenCapture_ = std::make_unique<ChatScreenCapture>(*this);
    phraseFiles_ = std::make_unique<ChatPhraseFiles>(this, this, transcation_.get());
    incoming_ = std::make_unique<ChatIncomingMessages>(*this, *transcation_);
    // The handler discards the yes or no that HandleShiftMessage returns, so incoming_ does not
    // learn whether the message was taken as a transfer.
    incoming_->SetTransferHandler([this](const Message& message) { HandleShiftMessage(message); });

    SetupHistoryWidgets();
    CreatePopups();
    for (wxWindow* column : {m_infoPanel, m_phraseArea, m_noUserPanel})
        column->SetBackgroundColour(theme->GetColor(ThemeColour::White));
    // The three columns start with the same minimum width. AdaptSizeToColumn works with the
    // difference between them, here 300 - 300 = 0, so the window keeps its width until one of
    // these minimums changes.
    m_infoPanel->SetMinSize(wxSize(300, -1));
    m_phraseArea->SetMinSize(wxSize(300, -1));
    m_noUserPanel->SetMinSize(wxSize(300, -1));

    // The timers owned by this window share one handler, OnTimer, which tells them apart by their
    // address.
    rowAnimationTimer_.SetOwner(this);
    Connect(wxEVT_CHAR_HOOK, wxKeyEventHandler(ChatDialog::OnCharHook));
    Bind(wxEVT_ACTIVATE, &ChatDialog::OnActivate, this);
    SetMinSize(wxSize(MinimumWidth, MinimumHeight));
    // The width before any column extra. ApplyColumnWidth computes each new minimum from this
    // number and not from the current minimum, which may already contain an extra.
    baseMinWidth_ = GetMinSize().GetWidth();
    // A show that sends no init event (the main bar's button) still opens at the first size,
    // not at the smaller minimum.
    SetSize(wxSize(MinimumWidth, ChatFirstOpeningHeight));

    // Has to come before the title offset below, which reads the width of the navigation column,
    // and before any conversation is created, because the registry is reached through navigation_.
    BuildLeftColumn();
    SetTitle(ChatText("——没有进行中的对话——"));
    SetTitleOffset(navigation_->GetMinSize().GetWidth(), 0);
    SetBorderColor(theme->GetColor(ThemeColour::ChatBorder));
    SetBorderSize(ChatBorderWidth);

    // infoColumn_ does not exist yet at this point. That works because ShowChatPanel returns
    // before it reaches the column when the panel has no user.
    placeholder_ = CreateChatPanel(PlaceholderJid);
    ShowChatPanel(placeholder_);
    CreateButtonsRedStlye(true, true, m_captionSizer);
    BuildInfoColumn();
    viewAnimationTimer_.SetOwner(this);
    servedCountTimer_.SetOwner(this);
    BuildPhrasePanel();
    // Filled last, since it copies plain pointers to parts built above. Forward tests each of them
    // for null before use.
    forward_ = ForwardTargets{avatar_, navigation_, phraseForward_.get()};
}

void ChatDialog::BuildPhrasePanel()
{
    // The panel is a child of m_phraseArea and is destroyed with it; phraseForward_ wraps it so
    // that the bus code can call it like any other receiver.
    auto* phrases = new ShortcutPhrasePanel(m_phraseArea, this, UI_CHAT_WINDOW);
    m_phraseArea->GetSizer()->Add(phrases, 1, wxEXPAND);
    phraseForward_ = std::make_unique<PhrasePanelForward>(phrases);
}

// The hooks capture the window and look up panels and delegates at the moment they are called, so
// they follow a change of conversation. Nothing found then must not be cached by the receiver for
// later use.
void ChatDialog::BuildInfoColumn()
{
    ChatHistory::Widgets widgets{m_historyPanel, m_historyHeader, m_historyCount, m_historyBack, m_historyView,
                                 m_searchBarSizer, m_timeRange, m_searchField, m_searchButton, m_searchToggle,
                                 {m_pageButtons[0], m_pageButtons[1], m_pageButtons[2], m_pageButtons[3]}};
    ChatHistory::Hooks historyHooks;
    // Read anew at each call: once Close has reset the delegate, this hook returns null instead of
    // a stale pointer.
    historyHooks.requests = [this] { return transcation_.get(); };
    historyHooks.showInputTip = [this](const wxString& text, const wxPoint& anchor) { ShowInputTip(text, anchor); };
    history_ = std::make_unique<ChatHistory>(widgets, std::move(historyHooks));

    ChatInfoColumn::Hooks hooks;
    hooks.currentPeer = [this] { return CurrentPeer(); };
    hooks.sendOrder = [this](const wxString& orderId, const wxString& orderUrl) {
        SendOrderInfo(CurrentPeer(), orderId, orderUrl);
    };
    // This hook and the next use history_, so history_ is built before the info column, and the
    // destructor removes the column first.
    hooks.showHistory = [this](const wxString& jid) { history_->Show(jid); };
    hooks.resetHistory = [this] { history_->Reset(); };
    // A jid without a panel gives an empty record, not a failure; the products hook below follows
    // the same rule.
    hooks.servedInfoOf = [this](const wxString& jid) {
        const ChatPanel* panel = PanelOf(jid);
        return panel ? panel->GetServeInfo() : ServiceServeInfo();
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
    infoColumn_ = std::make_unique<ChatInfoColumn>(
        ChatInfoColumn::Parts{this, m_captionSizer, m_infoTabs, m_infoPanel, m_historyPanel, m_phraseArea,
                              m_noUserPanel},
        std::move(hooks));
    answers_ = std::make_unique<ChatHttpAnswers>(*this);
}

// Empty when the centre shows the placeholder or nothing. SendOrderInfo copes with that, since no
// panel is found for an empty jid and it returns false.
wxString ChatDialog::CurrentPeer() const
{
    const ChatPanel* panel = CurrentChatPanel();
    return panel && panel->HasUser() ? panel->GetUserJid() : wxString();
}

void ChatDialog::OpenHistoryTab(const wxString& jid)
{
    infoColumn_->OpenHistoryTab(jid);
}

void ChatDialog::CloseHistoryTab()
{
    infoColumn_->CloseHistoryTab();
}

void ChatDialog::ShowInfoColumn()
{
    infoColumn_->ShowInfoColumn();
}

void ChatDialog::ShowTimedTip(const wxString& html, int hideAfterMs)
{
    answers_->ShowTimedTip(html, hideAfterMs);
}

void ChatDialog::ShowPanelTip(const wxString& jid, const wxString& text, bool html)
{
    answers_->ShowPanelTip(jid, text, html);
}

// Sends the order first and shows it afterwards, so a failed send leaves no trace in the
// conversation or the contact lists. It returns false without an open panel, without a signed-in
// user or when the client refuses the message.
bool ChatDialog::SendOrderInfo(const wxString& jid, const wxString& orderId, const wxString& orderUrl)
{
    ChatPanel* panel = PanelOf(jid);
    const std::shared_ptr<UserInfo> own = UserManager::Instance()->GetCurrentUser();
    if (!panel || !own)
        return false;
    Message sent = ChatOrderMessage::Outgoing(own->GetUserJid(), jid, orderId, wxDateTime::UNow());
    if (!IMClient::Instance()->SendMessageW(sent))
        return false;
    // The contact lists take it as the buyer's last message.
    UiParamXmpp recent(CHAT_CMD_MESSAGE_SENT, &sent);
    UserPayload{jid}.WriteTo(recent);
    MainUi::Instance()->Dispatch(&recent);
    // The outgoing message is built from the order id alone, while the local copy is also given
    // the order's url for display. The sending mark below is set by the uid of this copy, the one
    // the history view holds.
    const Message copy = ChatOrderMessage::LocalCopy(sent, orderId, orderUrl);
    panel->ShowMessages(std::deque<Message>{copy}, true);
    MessageHistoryWindow* history = panel->GetHistoryView();
    history->ScrollToBottom();
    // The server's acknowledgement marks it sent.
    history->SetSendType(copy.GetUid(), MessageItem::SEND_SENDING);
    return true;
}

// The parts go in the reverse of their building: the info column calls into history_ through its
// hooks, so it must be gone before history_ is.
ChatDialog::~ChatDialog()
{
    StopTimers();
    answers_.reset();
    infoColumn_.reset();
    history_.reset();
    tipDialogs_.clear();
    transferDialogs_.clear();
    ReleaseParts();
}

// Runs from Close and again from the destructor, so it has to tolerate a second pass; after Close
// the panel map is already empty. Once closed_ is set, new panels get no owner, the served count
// is no longer reported and the last-conversation notice is not sent.
void ChatDialog::ReleaseParts()
{
    // The header and the column may still see events while the window's children go.
    closed_ = true;
    if (avatar_)
        avatar_->SetOwner(nullptr);
    if (navigation_)
        navigation_->SetOwner(nullptr);
    for (const auto& [jid, panel] : panels_)
        panel->SetOwner(nullptr);
}

// ---- building ----

void ChatDialog::BuildLeftColumn()
{
    avatar_ = new AvatarPanel(this);
    avatar_->SetOwner(this);
    avatar_->SetTranscationDelegate(transcation_.get());
    m_avatarSizer->Add(avatar_, 1, wxEXPAND);

    // The conversation registry and both lists are reached through this panel, which is why so
    // many methods below use navigation_ without testing it.
    navigation_ = new ChatNavigationPanel(this, this);
    navigation_->SetOwner(this);
    navigation_->SetTranscationDelegate(transcation_.get());
    m_navigationSizer->Add(navigation_, 1, wxEXPAND);

    for (wxBoxSizer* slot : {m_leftSeparatorSizer, m_rightSeparatorSizer})
    {
        auto* line = new wxPanel(this, wxID_ANY);
        line->SetBackgroundColour(ThemeProvider::Instance()->GetColor(ThemeColour::ChatDivider));
        line->SetMaxSize(wxSize(1, -1));
        slot->Add(line, 1, wxEXPAND);
    }
    // Indexes start at zero: the third column and the second row of the grid take up the spare
    // space when the window grows.
    m_gridSizer->AddGrowableCol(2, 1);
    m_gridSizer->AddGrowableRow(1, 2);
    m_gridSizer->Layout();
}

void ChatDialog::SetupHistoryWidgets()
{
    ThemeProvider* theme = ThemeProvider::Instance();
    m_historyPanel->SetBackgroundColour(theme->GetColor(ThemeColour::HistoryBackground));
    SetupHistoryView();

    m_searchToggle->SetBitmapLabel(theme->GetBitmap(129));
    m_searchToggle->SetBitmapChecked(theme->GetBitmap(133));
    // Each page button uses five consecutive theme bitmaps, in the order label, current, focus,
    // pressed and disabled. Starting at 93, the first button takes 93 to 97 and the second starts
    // at 98. A new bitmap in the middle of a run would shift the states.
    const int firstPageBitmap[] = {93, 98, 103, 108};
    for (int button = 0; button < 4; ++button)
    {
        const int first = firstPageBitmap[button];
        m_pageButtons[button]->SetBitmapLabel(theme->GetBitmap(first));
        m_pageButtons[button]->SetBitmapCurrent(theme->GetBitmap(first + 1));
        m_pageButtons[button]->SetBitmapFocus(theme->GetBitmap(first + 2));
        m_pageButtons[button]->SetBitmapPressed(theme->GetBitmap(first + 3));
        m_pageButtons[button]->SetBitmapDisabled(theme->GetBitmap(first + 4));
    }
    SetupSearchBar();
    m_historyHeader->SetBackgroundColour(theme->GetColor(ThemeColour::HistoryHeader));
    m_historyBack->SetNormalColour(theme->GetColor(ThemeColour::HistoryLinkNormal));
    m_historyBack->SetVisitedColour(theme->GetColor(ThemeColour::HistoryLinkVisited));
    m_historyBack->SetHoverColour(theme->GetColor(ThemeColour::HistoryLinkHover));
}

void ChatDialog::SetupHistoryView()
{
    ThemeProvider* theme = ThemeProvider::Instance();
    MessageHistoryWindow* view = m_historyView;
    view->SetVerticalScrollArrowBitmap(theme->GetBitmap(236), theme->GetBitmap(237), theme->GetBitmap(238),
                                       theme->GetBitmap(239));
    view->SetTrackBar(*wxWHITE, theme->GetColor(ThemeColour::LineGrey), 4);
    view->SetShowType(MessageHistoryWindow::ShowHistoryViewer);
    view->SetMargins(10, 5, 10, 5);
    view->SetBackgroundColour(theme->GetColor(ThemeColour::White));
    view->SetFont(theme->GetFont(1));
    view->SetHistoryLine(ChatText("以上为历史记录"), view->GetFont(), theme->GetColor(ThemeColour::SecondaryText));
    view->SetDateDisplayType(MessageHistoryWindow::DateOnHistoryLines);
    view->SetBitmapSize(300, 200);
    // The image manager belongs to IMClient and is not owned by the view; Close empties the same
    // manager.
    view->SetRemoteImageManager(IMClient::Instance()->GetRemoteImageManager());
    wxAnimation loading;
    std::vector<int> delays;
    // When the theme has no animation to give, the view falls back to a plain loading text.
    if (theme->GetAnimation(0, loading, delays))
        view->SetLoadingAnimation(loading, delays);
    else
        view->SetLoadingText(ChatText("正在加载，请稍候..."));
    view->SetViewContextText(ChatText("查看前后消息"));

    ChatItemLook::Apply(*view);
}

void ChatDialog::SetupSearchBar()
{
    ThemeProvider* theme = ThemeProvider::Instance();
    m_timeRange->SetFont(theme->GetFont(2));
    for (const char* range : {"最近7天", "最近15天", "最近30天"})
        m_timeRange->Append(ChatText(range));
    // Index 2 is the last of the three ranges appended above, 30 days. Changing their order
    // changes what is selected at the start.
    m_timeRange->SetSelection(2);
    m_timeRange->SetButtonBitmaps(theme->GetBitmap(288), theme->GetBitmap(290), theme->GetBitmap(289), wxNullBitmap);
    m_timeRange->EnableCustomButton(true);
    m_timeRange->SetPopupMargins(2, 2);
    m_timeRange->SetPopupItemMargins(6, 2);
    m_timeRange->SetEditCtrlMargins(6, 0);
    m_timeRange->SetPopupCtrlBorderSize(1);
    m_timeRange->SetPopSpacing(4);

    m_searchField->SetSize(wxSize(50, 25));
    m_searchField->SetFont(theme->GetFont(2));
    // The hint stands on every desktop this program runs on.
    m_searchField->SetDescriptiveText(ChatText("查找内容"));

    const wxColour back = theme->GetColor(ThemeColour::HistoryBackground);
    m_searchButton->SetBackgroundColors(back, theme->GetColor(ThemeColour::ChatCaptionRed), back, back, back);
    const wxColour text = theme->GetColor(ThemeColour::SecondaryText);
    m_searchButton->SetFontColors(text, *wxWHITE, text, text, text);
    m_searchButton->SetFont(theme->GetFont(3));
    m_searchButton->SetSize(wxSize(20, 25));
    // Hides the widgets held by the sizer, so the bar takes no room in the layout until its items
    // are shown again.
    m_searchBarSizer->ShowItems(false);
}

void ChatDialog::CreatePopups()
{
    // This box, the tip and the emoji picker have the window as parent and are deleted with it, so
    // the window keeps plain pointers to them.
    messageBox_ = new UserTipDialog(this);
    tip_ = new TipWindow(this);
    tip_->Hide();
    emojiPicker_ = new EmojiListBox();
    emojiPicker_->SetRowCount(5);
    emojiPicker_->SetColumnCount(10);
    emojiPicker_->SetPageRowCount(5);
    emojiPicker_->Create(this);
    emojiPicker_->Hide();
    emojiPicker_->Bind(EMOJI_LIST_BOX_CELL_SELECTED, &ChatDialog::OnEmojiSelected, this);
}

// ---- the bus ----

bool ChatDialog::Update(UiParam* param)
{
    // The result of the handler is not passed on: Update returns false for every command.
    OnUiUpdate(param);
    return false;
}

void ChatDialog::OnUiUpdate(UiParam* param)
{
    // The window acts first so that what it creates takes part in the same round: a conversation
    // opened by the handler is already in panels_ when Forward walks the map.
    RunHandler(param);
    Forward(param);
}

void ChatDialog::RunHandler(UiParam* param)
{
    // The command number alone does not prove the class of the parameter. Where a case needs a
    // particular class it uses dynamic_cast, and a parameter of another class is ignored without
    // an error.
    switch (param->GetCommand())
    {
    case UI_CMD_HTTP_ANSWER:
        if (auto* http = dynamic_cast<UiParamHttp*>(param))
            OnHttpResult(*http);
        break;
    case UI_CMD_FILE_ANSWER:
        if (auto* file = dynamic_cast<UiParamHttpFile*>(param))
            phraseFiles_->OnFileAnswer(*file);
        break;
    case UI_CMD_USER_CHANGED:
        OnUserChanged(UserPayload::ReadFrom(*param).jid);
        break;
    case UI_CMD_NEW_MESSAGE:
        if (auto* chat = dynamic_cast<UiParamXmpp*>(param))
            incoming_->OnNewMessage(*chat);
        break;
    case UI_CMD_SERVER_NOTICE:
        // The notice object itself may be absent, so it is tested before its type is read. Notices
        // other than the message sync are not handled by the window, but Forward still passes them
        // on.
        if (auto* notice = dynamic_cast<UiParamXmppIqNotice*>(param);
            notice && notice->GetNotice() && notice->GetNotice()->GetType() == IQNotice::NOTICENAME_MESSAGE_SYNC)
            incoming_->OnMessageSync(*notice->GetNotice());
        break;
    case UI_CMD_USER_INFO:
        OnUserInfo(UserPayload::ReadFrom(*param).jid);
        break;
    case UI_CMD_LOGGED_IN:
        OnLoggedIn();
        break;
    case UI_CMD_CLOSE:
        Close();
        break;
    case UI_CMD_LOGGED_OUT:
        OnLoggedOut();
        break;
    case CHAT_CMD_SHOW:
        ShowChatWindow();
        break;
    case CHAT_CMD_MESSAGE_SENT:
        // An answer is written in the conversation on screen.
        MarkCurrentSeen();
        break;
    case CHAT_CMD_LAST_CONVERSATION_GONE:
        ClearConversations();
        break;
    case CHAT_CMD_HIDE_AND_RESET:
        ResetWindow();
        break;
    case CHAT_CMD_OPEN_BY_VARIANT:
        if (auto* variant = dynamic_cast<VariantUiParam*>(param))
            OpenChatFor(variant->GetValueString());
        break;
    case CHAT_CMD_ADD_CONTACT:
        // Built at the first request and kept afterwards. Until then OnHttpResult drops contact
        // search answers, since nobody is there to take them.
        if (!contactSearch_)
            contactSearch_ = std::make_unique<ChatContactSearch>(this, this, transcation_.get());
        contactSearch_->Show();
        break;
    case CHAT_CMD_APPLY_ENTER_MODE:
        ApplyEnterModeFlag();
        break;
    case CHAT_CMD_REPORT_SERVED:
        ReportServedCount();
        break;
    case CHAT_CMD_OPEN_BY_JID:
        OpenChatFor(UserPayload::ReadFrom(*param).jid);
        break;
    case CHAT_CMD_CLOSE_ROW:
        if (auto* variant = dynamic_cast<VariantUiParam*>(param))
            CloseConversationRow(*variant);
        break;
    case CHAT_CMD_UPLOAD_QUERY:
        AnswerUploadQuery(*param);
        break;
    case UI_CMD_PHRASE_INSERT:
        if (auto* variant = dynamic_cast<VariantUiParam*>(param))
            AddPhraseToEditor(*variant);
        break;
    case CHAT_CMD_TRANSFER_TAKEN:
        transfers_->OnTakeShiftAnswer(*param);
        break;
    case CHAT_CMD_SCREENSHOT_DONE:
        screenCapture_->OnScreenShotDone();
        break;
    case UI_CMD_PHRASE_EXPORT:
        phraseFiles_->ExportPhrases(*param);
        break;
    case UI_CMD_PHRASE_IMPORT:
        phraseFiles_->ShowPhraseImport();
        break;
    case UI_CMD_PHRASE_UPLOAD:
        phraseFiles_->UploadPhraseFile(*param);
        break;
    case UI_CMD_PHRASE_QUERY_ANSWER:
        if (auto* answer = dynamic_cast<UiParamHttp*>(param))
            phraseFiles_->OnPhraseQueryResult(*answer);
        break;
    default:
        break;
    }
}

void ChatDialog::Forward(UiParam* param)
{
    if (forward_.avatar)
        forward_.avatar->Update(param);
    if (forward_.navigation)
        forward_.navigation->Update(param);
    // On this path the phrase panel gets the refresh command and nothing else; its HTTP answers
    // reach it through OnHttpResult.
    if (param->GetCommand() == UI_CMD_PHRASE_REFRESH && forward_.phrase)
        forward_.phrase->Update(param);
    // A panel may run a modal dialog that opens or closes conversations: the next panel is
    // looked up again after each call, by the key of the one just served.
    auto next = panels_.begin();
    while (next != panels_.end())
    {
        // The key is copied because the entry may be erased while its own panel is running.
        const wxString key = next->first;
        next->second->Update(param);
        // Finds the first key greater than the one just served. With panels a and c, if a opens b
        // during its call, b comes next; if a closes c, the loop ends. A conversation opened under
        // a smaller key is not visited in this round.
        next = panels_.upper_bound(key);
    }
}

// A parameter without an answer object is dropped here, so the helpers can rely on having one.
// Types without a case of their own go to answers_, together with the route that was found for
// them.
void ChatDialog::OnHttpResult(UiParamHttp& param)
{
    IMsg* answer = param.GetAnswer();
    if (!answer)
        return;
    switch (ChatAnswerRoute::For(answer->GetMsgType()))
    {
    case ChatAnswerHandler::PhrasePanel:
        if (forward_.phrase)
            forward_.phrase->Update(&param);
        break;
    case ChatAnswerHandler::LatestMessages:
        incoming_->OnLatestMessages(param);
        break;
    case ChatAnswerHandler::MoreMessages:
        incoming_->OnMoreMessages(param);
        break;
    case ChatAnswerHandler::MissingMessages:
        incoming_->OnMissingMessages(param);
        break;
    case ChatAnswerHandler::PutShiftResult:
        transfers_->OnPutShiftResult(*answer);
        break;
    case ChatAnswerHandler::TakeShiftResult:
        transfers_->OnTakeShiftResult(*answer);
        break;
    case ChatAnswerHandler::ContactSearch:
        if (contactSearch_)
            contactSearch_->OnAnswer(answer);
        break;
    case ChatAnswerHandler::SuggestionSent:
        SuggestionDialog::TakeAnswer(answer);
        break;
    default:
        answers_->Handle(ChatAnswerRoute::For(answer->GetMsgType()), param);
        break;
    }
}

void ChatDialog::OnUserChanged(const wxString& jid)
{
    if (const std::shared_ptr<UserInfo> user = UserManager::Instance()->GetUser(jid))
        UpdateConversationUser(jid, user);
}

// The missed messages are asked for before the notice, and both steps look at the user's unread
// flag again for themselves. A jid the user manager does not know is ignored.
void ChatDialog::OnUserInfo(const wxString& jid)
{
    if (!UserManager::Instance()->GetUser(jid))
        return;
    QueryMissedMessages(jid);
    NotifyUnread(jid);
}

void ChatDialog::OnLoggedIn()
{
    screenCapture_->LoadOptions();
    // Sent at once because the timer started below first fires after a whole period.
    ReportServedCount();
    servedCountTimer_.Start(static_cast<int>(periods_.servedCount.count()));
}

void ChatDialog::OnLoggedOut()
{
    // A colleague's late answer must not hand over a buyer of the old session.
    transfers_->ForgetOffers();
    ResetWindow();
    // A window hidden before the logout skips the reset, yet conversations may have opened
    // since: none of them may stay for the next account.
    ClearConversations();
    // Nothing may tick for a signed-out session. OnLoggedIn starts the served count again and
    // ShowChatWindow the view animation.
    StopTimers();
}

void ChatDialog::OpenChatFor(const wxString& jid)
{
    // No panel or row is made here: the jid is given to the user manager and that is all this
    // method does. An empty jid is ignored.
    if (!jid.empty())
        UserManager::Instance()->AddUser(jid);
}

void ChatDialog::AddPhraseToEditor(VariantUiParam& param)
{
    if (ChatPanel* panel = CurrentChatPanel())
        panel->AddTextWithEmoji(param.GetValueString());
}

// Sends the command by way of MainUi instead of calling OnUiUpdate directly, so it takes the same
// road as a command from elsewhere. The parameter lives on the stack of this call.
void ChatDialog::DispatchToSelf(ChatCommand command)
{
    ChatUiParam param(command);
    MainUi::Instance()->Dispatch(&param);
}

// Sees events before their target window does. The value -1 lets normal processing go on, and any
// other result ends it with that answer. While another window is in front, nothing is intercepted.
int ChatDialog::FilterEvent(wxEvent& event)
{
    if (!WindowStacking::IsForeground(*this))
        return -1;
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_MOUSEWHEEL)
    {
        const int routed = RouteMouseWheel(static_cast<wxMouseEvent&>(event));
        if (routed != -1)
            return routed;
    }
    else if (type == wxEVT_SCROLLWIN_LINEUP || type == wxEVT_SCROLLWIN_LINEDOWN ||
             type == wxEVT_SCROLLWIN_PAGEUP || type == wxEVT_SCROLLWIN_PAGEDOWN)
    {
        const int routed = RouteScrollLine(static_cast<wxScrollWinEvent&>(event));
        if (routed != -1)
            return routed;
    }
    else if (type == wxEVT_LEFT_DOWN && IsShown())
    {
        auto& mouse = static_cast<wxMouseEvent&>(event);
        auto* source = wxDynamicCast(event.GetEventObject(), wxWindow);
        // A mouse position is relative to the window that was clicked, so it is turned into screen
        // coordinates before it is compared with the header's rectangle.
        const wxPoint onScreen = source ? source->ClientToScreen(mouse.GetPosition()) : mouse.GetPosition();
        // A click on the header, or anywhere while the placeholder is showing, closes the popups.
        // The click is not swallowed here; it goes on to the navigation column's filter below.
        if (avatar_->GetScreenRect().Contains(onScreen) || placeholder_->IsShown())
            DispatchToSelf(CHAT_CMD_CLOSE_POPUPS);
    }
    return navigation_->FilterScrollEvent(event);
}

void ChatDialog::ProcessNcHitTest()
{
    DispatchToSelf(CHAT_CMD_CLOSE_POPUPS);
}

// ---- image transfers ----

void ChatDialog::OnFileUpload(FileUploadEvent& event)
{
    // No conversation is looked up for the event: it is offered to all panels in the map. The
    // download and animation events below go to the history view first and then to the panels in
    // the same way.
    for (auto& [jid, panel] : panels_)
        panel->OnFileUpload(event);
}

void ChatDialog::OnFileDownload(FileDownloadEvent& event)
{
    history_->OnImageDownloaded(event);
    for (auto& [jid, panel] : panels_)
        panel->OnFileDownload(event);
}

void ChatDialog::OnAnimationLoad(AnimationLoadEvent& event)
{
    history_->OnAnimationLoaded(event);
    for (auto& [jid, panel] : panels_)
        panel->OnAnimationLoad(event);
}

// ---- conversations ----

CloseListBox* ChatDialog::ServedList() const
{
    return navigation_->GetServedList();
}

// Gives null for a row outside the list, including the -1 of an empty selection, and for row data
// of another class. The data belongs to the list, so the pointer must not be used after its row is
// deleted.
MessageDequeClientData* ChatDialog::RowData(CloseListBox* list, int row) const
{
    if (row < 0 || static_cast<unsigned int>(row) >= list->GetCount())
        return nullptr;
    return dynamic_cast<MessageDequeClientData*>(list->GetItemData(static_cast<unsigned int>(row)));
}

// Returns null for an unknown jid and also for PlaceholderJid, because the placeholder is kept out
// of the map.
ChatPanel* ChatDialog::PanelOf(const wxString& jid) const
{
    const auto found = panels_.find(jid);
    return found == panels_.end() ? nullptr : found->second;
}

ConversationRegistry& ChatDialog::Conversations() const
{
    return navigation_->GetConversations();
}

// The placeholder is a ChatPanel too and is returned like any other, so callers that need a
// conversation must also test HasUser. The result is null while nothing is in the centre.
ChatPanel* ChatDialog::CurrentChatPanel() const
{
    return dynamic_cast<ChatPanel*>(current_);
}

// Asking twice for the same jid gives the same panel, as long as that jid had a known user the
// first time. The new panel starts hidden and waits for ShowChatPanel.
ChatPanel* ChatDialog::CreateChatPanel(const wxString& jid)
{
    if (ChatPanel* existing = PanelOf(jid))
        return existing;
    ChatPanel* panel = panelFactory_ ? panelFactory_(this) : new ChatPanel(this);
    panel->Bind(wxEVT_MENU, &ChatDialog::OnEnterModeMenu, this);
    panel->Hide();
    m_centreSizer->Add(panel, 1, wxEXPAND);
    m_mainSizer->Layout();

    if (const std::shared_ptr<UserInfo> user = UserManager::Instance()->GetUser(jid))
    {
        panel->SetOwner(closed_ ? nullptr : this);
        panel->SetTranscationDelegate(transcation_.get());
        panel->SetUser(user);
        // The map entry and the registry's Attach belong together; both are undone in
        // DestroyConversationPanel and DestroyAllPanels. The message query goes out last, when the
        // panel can already be found by its jid.
        panels_[jid] = panel;
        Conversations().Attach(jid);
        transcation_->QueryMessagesAfterLastSeq(jid, false);
        return panel;
    }
    // Shown only when it becomes the current panel, so that the centre never shows two.
    panel->SetUserJid(jid);
    panel->DisableAll();
    panel->SetRightColumnMode(ChatPanel::NoUserColumn);
    if (jid != PlaceholderJid)
        ChatLogger().Info(ChatText("没有该用户，userJid：") + jid);
    return panel;
}

// Builds a conversation in the order row, registry, panel, and returns false with nothing left
// behind when the list refuses the row. Without a known user the jid serves as the row's text.
bool ChatDialog::InsertConversation(const wxString& jid, bool queryUnread, bool select)
{
    const std::shared_ptr<UserInfo> user = UserManager::Instance()->GetUser(jid);
    auto* data = new MessageDequeClientData(jid);
    if (user)
        data->SetTime(user->GetLastChatTime());
    CloseListBox* list = ServedList();
    // The list takes over the data object if it accepts the row, and with -1 it stays ours and is
    // deleted below. The returned row is used from here on, not the 0 that was asked for.
    const int row = static_cast<int>(list->InsertItem(0, user ? user->GetDisplayName() : jid, 0, data));
    if (row == -1)
    {
        delete data;
        return false;
    }
    if (user)
    {
        list->SetItemState(row, user->GetXmppShow());
        list->SetItemStarState(row, user->GetStarMark());
        data->SetStarState(user->GetStarMark());
    }
    // The registry learns the jid before the panel is made, because CreateChatPanel attaches the
    // panel to it.
    Conversations().Insert(jid);
    ChatPanel* panel = CreateChatPanel(jid);
    if (queryUnread)
        transcation_->QueryUnreadMessages(panel->GetUserJid());
    if (select)
    {
        list->SetSelection(row);
        Conversations().MarkSeen(jid);
        ShowChatPanel(panel);
    }
    navigation_->ShowPage();
    return true;
}

// With activate false this is a mere question whether the conversation is there to be selected,
// and nothing on screen changes. The result is true as well when the conversation is already the
// current one.
bool ChatDialog::SelectConversation(const wxString& jid, bool activate)
{
    ChatPanel* panel = PanelOf(jid);
    if (!panel)
        return false;
    if (panel == current_)
    {
        // The panel is already in the centre, so only the unread mark is left to clear, and
        // MarkCurrentSeen does that just while the window is shown.
        if (activate)
            MarkCurrentSeen();
        return true;
    }
    CloseListBox* list = ServedList();
    const int row = ChatNavigationPanel::FindRow(list, jid);
    if (row < 0)
        return false;
    if (activate)
    {
        list->SetSelection(row);
        list->Refresh();
        Conversations().MarkSeen(jid);
        ShowChatPanel(panel);
    }
    return true;
}

// Serves both navigation lists. A row without a panel shows nothing, and the unread mark is
// cleared for the served list alone. A row of -1 is accepted and does nothing.
void ChatDialog::ActivateConversation(int row, CloseListBox* list)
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
        Conversations().MarkSeen(jid);
}

// The messages come by value because they are used twice: the panel reads them first and the row's
// data takes them over at the end. The result is false, and nothing is delivered, when the jid has
// no row in the served list.
bool ChatDialog::DeliverMessages(const wxString& jid, std::deque<Message> messages)
{
    const std::shared_ptr<UserInfo> own = UserManager::Instance()->GetCurrentUser();
    CloseListBox* list = ServedList();
    const int row = ChatNavigationPanel::FindRow(list, jid);
    if (row < 0)
        return false;
    const wxString ownJid = own ? own->GetUserJid() : wxString();
    // The merchant's own messages, for instance those written on another device, do not count:
    // three messages of which one is the merchant's add 2. Without a signed-in user the own jid is
    // empty, so nothing is taken for the merchant's.
    const int unread = static_cast<int>(std::count_if(messages.begin(), messages.end(), [&](const Message& message) {
        return message.GetFrom() != ownJid;
    }));
    ChatPanel* panel = PanelOf(jid);
    if (panel)
        panel->DeliverMessages(messages);

    wxString remindType;
    // An absent setting counts as "1", which notifies for every message. With another value a
    // batch notifies when at least one of its messages is not a system message.
    if (!ChatSetting(UserSettings::isRemindType, remindType))
        remindType = "1";
    const bool notify = remindType == "1" ||
                        std::any_of(messages.begin(), messages.end(), [](const Message& message) {
                            return message.GetSubject() != Message::subjectSys;
                        });
    // On screen is not the same as in front: if the panel is visible but another program has the
    // focus, the unread count stays as it is and yet the window flashes through FlashIfAway.
    const bool seen = panel && panel->IsShownOnScreen();
    if (notify && !seen)
        Conversations().AddUnread(jid, unread);
    // Must stay behind the uses of messages above, since the move leaves the local deque without
    // dependable content.
    RowData(list, row)->Append(std::move(messages));
    if (own)
        FlashIfAway(notify);
    return true;
}

void ChatDialog::FlashIfAway(bool notify)
{
    if (notify && (IsIconized() || !WindowStacking::IsForeground(*this)))
        WindowAttention::Flash(*this);
}

bool ChatDialog::DeliverOneMessage(const wxString& jid, const Message& message)
{
    return DeliverMessages(jid, std::deque<Message>{message});
}

// Makes sure the sender is a known user with a row before the message is delivered. The message is
// a copy of its own, so reparsing its link does not alter the caller's.
void ChatDialog::DeliverIncomingMessage(Message message)
{
    const wxString peer = message.GetThatPerson();
    // Read before AddUser, so that a sender who was unknown until now gives null and is not taken
    // for a known buyer. Moving this line down would change which messages have their link parsed
    // again.
    const std::shared_ptr<UserInfo> before = UserManager::Instance()->GetUser(peer);
    UserManager::Instance()->AddUser(peer);
    if (message.GetIsIllegalLink() && before && before->GetGuessedIdType() == ChatBuyerIdType)
        message.ReParseIllegalLink(message.GetContent());
    // Comes before the delivery because DeliverMessages drops messages whose jid has no row yet.
    navigation_->ShowChatDialog(peer, false);
    DeliverOneMessage(peer, message);
}

// Does the same as DeliverMessages for the panel and the row, but adds no unread count and does
// not flash the window.
bool ChatDialog::AppendMessagesQuietly(const wxString& jid, const Message& message)
{
    CloseListBox* list = ServedList();
    const int row = ChatNavigationPanel::FindRow(list, jid);
    if (row < 0)
        return false;
    if (ChatPanel* panel = PanelOf(jid))
        panel->DeliverMessages(std::deque<Message>{message});
    RowData(list, row)->Append(std::deque<Message>{message});
    return true;
}

// Refreshes the row and the panel separately, since one can exist without the other. The title and
// the tabs follow only when the row is the selected one, and the result tells whether a row was
// found.
bool ChatDialog::UpdateConversationUser(const wxString& jid, const std::shared_ptr<UserInfo>& user)
{
    CloseListBox* list = ServedList();
    const int row = ChatNavigationPanel::FindRow(list, jid);
    if (row >= 0)
    {
        list->SetItemText(row, user->GetDisplayName());
        list->SetItemState(row, user->GetXmppShow());
        list->Refresh();
        if (static_cast<unsigned int>(row) == list->GetSelection())
        {
            UpdateTitle(user);
            infoColumn_->ReselectCurrentTab();
        }
    }
    if (ChatPanel* panel = PanelOf(jid))
    {
        // A running timer is left alone: starting it again would restart its interval, and
        // frequent updates could then hold off the tick.
        if (!rowAnimationTimer_.IsRunning())
            rowAnimationTimer_.Start(static_cast<int>(periods_.rowAnimation.count()));
        panel->UpdateTransferButton(*user);
    }
    return row >= 0;
}

// A conversation counts as read only while the window is shown, so messages that arrive behind a
// hidden window keep their unread mark until ShowChatWindow calls this.
void ChatDialog::MarkCurrentSeen()
{
    const ChatPanel* panel = CurrentChatPanel();
    if (!panel || !panel->HasUser() || !IsShown())
        return;
    Conversations().MarkSeen(panel->GetUserJid());
}

// Without an open panel there is nowhere to show the messages, so nothing is requested.
void ChatDialog::QueryMissedMessages(const wxString& jid)
{
    const std::shared_ptr<UserInfo> user = UserManager::Instance()->GetUser(jid);
    if (PanelOf(jid) && user && user->GetHasUnReadMsg())
        transcation_->QueryMessagesAfterLastSeq(jid, true);
}

void ChatDialog::NotifyUnread(const wxString& jid)
{
    const std::shared_ptr<UserInfo> user = UserManager::Instance()->GetUser(jid);
    if (!user || !user->GetHasUnReadMsg())
        return;
    if (user->GetIdType() == ChatColleagueIdType)
        navigation_->ShowChatDialog(jid, false);
    // Only the first unread notice of the window's life rings; each arriving message rings
    // on its own.
    if (soundAllowed_)
    {
        if (ChatSetting(UserSettings::isAudio) == "1")
            SoundPlayer::Instance().Play(SoundPlayer::NewMessageSound());
        // Cleared even when the sound setting is off, so switching the setting on later does not
        // bring this first ring back.
        soundAllowed_ = false;
    }
    // The tray icon blinks for a hidden window. A minimised window still counts as shown and does
    // not start it.
    if (!IsShown())
    {
        MainUi::Instance()->Send(TRAY_CMD_START_BLINKING);
    }
}

bool ChatDialog::HandleShiftMessage(const Message& message)
{
    return transfers_->HandleShiftMessage(message);
}

// Closes a conversation for good, panel, row and registry entry together, and then activates what
// the list has selected. It returns false if the jid has no row in the served list.
bool ChatDialog::RemoveConversation(const wxString& jid)
{
    CloseListBox* list = ServedList();
    const int row = ChatNavigationPanel::FindRow(list, jid);
    if (row < 0)
        return false;
    // Must run while the row still exists, because it reads the jid from the row's data.
    DestroyConversationPanel(row);
    list->DeleteItem(row);
    Conversations().Remove(jid);
    if (list->GetCount() > 0)
        ActivateConversation(static_cast<int>(list->GetSelection()), list);
    else if (!closed_)
    {
        // Comes back to this window as a bus command and leads to ClearConversations. Once the
        // window is closed it is no longer sent.
        MainUi::Instance()->Send(CHAT_CMD_LAST_CONVERSATION_GONE);
    }
    navigation_->ShowPage();
    return true;
}

// Takes the row out of the served list but, unlike RemoveConversation, does not destroy the panel,
// so a row in the work order list can still bring it up. What is shown afterwards depends on which
// of the two lists still has rows.
bool ChatDialog::CloseConversation(const wxString& jid, bool keepOutOfRecordList)
{
    CloseListBox* served = ServedList();
    const int row = ChatNavigationPanel::FindRow(served, jid);
    if (row < 0)
        return false;
    if (!keepOutOfRecordList)
        AddToWorkOrderList(jid);
    served->DeleteItem(row);
    Conversations().Remove(jid);

    CloseListBox* workOrders = navigation_->GetWorkOrderList();
    if (served->GetCount() == 0 && workOrders->GetCount() == 0)
        ClearConversations();
    else if (served->GetCount() > 0)
    {
        // The work order row is activated second, so when both lists have a selection its panel is
        // the one that stays in the centre. A list without a selection gives -1, which
        // ActivateConversation ignores.
        ActivateConversation(static_cast<int>(served->GetSelection()), served);
        ActivateConversation(static_cast<int>(workOrders->GetSelection()), workOrders);
    }
    else
    {
        if (static_cast<int>(workOrders->GetSelection()) == -1)
        {
            workOrders->SetSelection(0);
            ActivateConversation(0, workOrders);
        }
        if (keepOutOfRecordList)
            ClearConversations();
    }
    navigation_->ShowPage();
    return true;
}

void ChatDialog::AddToWorkOrderList(const wxString& jid)
{
    const std::shared_ptr<UserInfo> user = UserManager::Instance()->GetUser(jid);
    auto* data = new MessageDequeClientData(jid);
    if (user)
        data->SetTime(user->GetLastChatTime());
    CloseListBox* workOrders = navigation_->GetWorkOrderList();
    const int row = static_cast<int>(workOrders->InsertItem(0, user ? user->GetDisplayName() : jid,
                                                            user ? user->GetXmppShow() : 0, data));
    // As in InsertConversation, the data stays ours when the list refuses the row. The database
    // line below is written either way.
    if (row == -1)
        delete data;
    DatabaseManager::Instance()->InsertUnOrderTableLine(jid);
}

// Removes the panel and leaves the row to the caller. A row without data or without a panel is
// passed over, so a second call for the same row does no harm.
void ChatDialog::DestroyConversationPanel(int row)
{
    const MessageDequeClientData* data = RowData(ServedList(), row);
    if (!data)
        return;
    const wxString jid = data->GetKey();
    ChatPanel* panel = PanelOf(jid);
    if (!panel)
        return;
    // Taken out of the map before the panel is let go, so that a lookup made during the steps
    // below no longer finds it.
    panels_.erase(jid);
    Conversations().Detach(jid);
    // The placeholder has to take over the centre first, or current_ would point at a destroyed
    // panel.
    if (panel == current_)
        ShowChatPanel(placeholder_);
    LetGo(panel);
    ReportServedCount();
}

void ChatDialog::LetGo(ChatPanel* panel)
{
    // The panel goes at the next idle time, after the window may have closed and dropped its
    // requests: until then it reaches neither.
    panel->SetOwner(nullptr);
    panel->SetTranscationDelegate(nullptr);
    panel->Destroy();
}

// ---- the centre, the title and the views ----

void ChatDialog::ShowChatPanel(wxWindow* panel)
{
    // Showing the current panel again does nothing, so the tabs are not rebuilt and the focus
    // stays where it is.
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
    // The new panel starts with the size of the old one, so it does not appear at its creation
    // size before the layout runs. At the first call there is no old panel and the sizer alone
    // decides.
    if (!place.IsEmpty())
        panel->SetSize(place);
    panel->Show();
    m_mainSizer->Layout();
    auto* chat = dynamic_cast<ChatPanel*>(panel);
    if (!chat)
        return;
    chat->FocusEditor();
    chat->RegisterScreenShotCallback();
    chat->UpdateFriendButtons();
    // The placeholder stops here: the title and the side column stay as they are, and
    // ClearConversations sets them itself.
    if (!chat->HasUser())
        return;
    if (const std::shared_ptr<UserInfo> user = UserManager::Instance()->GetUser(chat->GetUserJid()))
        UpdateTitle(user);
    infoColumn_->RebuildTabs(chat->GetUserJid());
    AdaptSizeToColumn(chat);
}

void ChatDialog::UpdateTitle(const std::shared_ptr<UserInfo>& user)
{
    // A name A with the status B gives "A：B", with the typing note added while the peer writes.
    // The title is set only when the text differs, which spares a repaint at repeated updates.
    wxString title = user->GetDisplayName() + ChatText("：") + user->GetStatusDescription();
    const ChatPanel* panel = PanelOf(user->GetUserJid());
    if (panel && panel->IsPeerWriting())
        title += ChatText("   正在输入...");
    if (title != GetTitle())
        SetTitle(title);
}

void ChatDialog::ApplyEnterMode(int mode, const wxString& tooltip)
{
    for (auto& [jid, panel] : panels_)
        panel->SetEnterMode(mode, tooltip);
    if (ChatPanel* current = CurrentChatPanel())
        current->GetInputView()->Refresh();
}

void ChatDialog::ApplyEnterModeFlag()
{
    // Flag 0 sends with Enter (editor mode 1), flag 1 with Ctrl+Enter.
    ApplyEnterMode(enterModeFlag_ == 0 ? 1 : 0, ChatEnterModeTooltip(enterModeFlag_));
}

void ChatDialog::ShowScreenShotOptions(const wxPoint& screenPoint, BitmapToggleButton* owner)
{
    screenCapture_->ShowOptions(screenPoint, owner);
}

void ChatDialog::StartScreenShot()
{
    screenCapture_->StartScreenShot();
}

void ChatDialog::SetScreenShotCallback(const std::function<void(wxBitmap, bool)>& callback)
{
    screenCapture_->SetCallback(callback);
}

void ChatDialog::OnEnterModeMenu(wxCommandEvent& event)
{
    if (event.GetId() == ChatMenuEnterSends)
        enterModeFlag_ = 0;
    else if (event.GetId() == ChatMenuCtrlEnterSends)
        enterModeFlag_ = 1;
    else
    {
        event.Skip();
        return;
    }
    ApplyEnterModeFlag();
}

// Called at each tick of the view animation timer. Only what is in the centre moves, together with
// the open history column and the served list; the hidden panels are left out.
void ChatDialog::AnimateViews()
{
    if (ChatPanel* panel = CurrentChatPanel())
    {
        panel->GetHistoryView()->Animate();
        panel->GetInputView()->Animate();
    }
    if (m_historyPanel->IsShown())
        m_historyView->Animate();
    ServedList()->Animate();
}

// Each view is asked in turn and -1 means that it did not take the wheel: first the messages, then
// the editor, then the history column if it is open. A final -1 lets FilterEvent ask the
// navigation column.
int ChatDialog::RouteMouseWheel(wxMouseEvent& event)
{
    if (ChatPanel* panel = CurrentChatPanel())
    {
        for (OwnerDrawScrolledWindow* view :
             {static_cast<OwnerDrawScrolledWindow*>(panel->GetHistoryView()),
              static_cast<OwnerDrawScrolledWindow*>(panel->GetInputView())})
        {
            const int answer = view->ProcessMouseWheel(event);
            if (answer != -1)
                return answer;
        }
    }
    if (m_historyPanel->IsShown())
        return m_historyView->ProcessMouseWheel(event);
    return -1;
}

// Unlike the wheel, a scroll event goes to the view it came from and to no other; events from
// elsewhere give -1.
int ChatDialog::RouteScrollLine(wxScrollWinEvent& event)
{
    wxObject* source = event.GetEventObject();
    if (ChatPanel* panel = CurrentChatPanel())
    {
        if (source == panel->GetHistoryView())
            return panel->GetHistoryView()->ProcessScrollWinLine(event);
        if (source == panel->GetInputView())
            return panel->GetInputView()->ProcessScrollWinLine(event);
    }
    if (m_historyPanel->IsShown() && source == m_historyView)
        return m_historyView->ProcessScrollWinLine(event);
    return -1;
}

wxSharedPtr<UserTipDialog> ChatDialog::NewTipDialog()
{
    // Finished dialogs are dropped before the new one is added: it is not shown yet and would
    // otherwise be thrown out at once. NewTransferAnswerDialog keeps to the same order.
    ChatDropFinished(tipDialogs_);
    wxSharedPtr<UserTipDialog> tip(new UserTipDialog(this));
    tipDialogs_.push_back(tip);
    return tip;
}

wxSharedPtr<UserInputTitleNoModelDialog> ChatDialog::NewTransferAnswerDialog()
{
    ChatDropFinished(transferDialogs_);
    wxSharedPtr<UserInputTitleNoModelDialog> dialog(new UserInputTitleNoModelDialog(this));
    transferDialogs_.push_back(dialog);
    return dialog;
}

// The anchor is given in coordinates of the history panel and becomes the lower left corner of the
// tip: at a screen height of 400 a tip 30 high is placed at 370. The text is set first so that the
// height is read with it in place. Each call starts the hiding time anew.
void ChatDialog::ShowInputTip(const wxString& text, const wxPoint& anchor)
{
    tip_->SetTip(text);
    const wxPoint onScreen = m_historyPanel->ClientToScreen(anchor);
    tip_->Move(onScreen.x, onScreen.y - tip_->GetSize().GetHeight());
    tip_->Show();
    m_tipTimer.StartOnce(static_cast<int>(periods_.inputTip.count()));
}

void ChatDialog::OnEmojiSelected(EmojiListBoxEvent& event)
{
    if (ChatPanel* panel = CurrentChatPanel())
        panel->GetInputView()->ReplaceWithEmoji(event.GetCellId(), true);
    emojiPicker_->Dismiss();
}

// ---- the renderer into the history view ----

void ChatDialog::BeginMessage(const MessageBase* message, bool append)
{
    history_->BeginMessage(message, append);
}

void ChatDialog::EndMessage(const MessageBase* message)
{
    history_->EndMessage(message);
}

void ChatDialog::RenderComplexPart(const MessageComplexPartBase* part)
{
    history_->RenderComplexPart(part);
}

void ChatDialog::RenderWebAddressPart(const MessageWebAddressPartBase* part)
{
    history_->RenderWebAddressPart(part);
}

void ChatDialog::RenderTextPart(const MessageTextPartBase* part)
{
    history_->RenderTextPart(part);
}

void ChatDialog::RenderImagePart(const MessageImagePartBase* part)
{
    history_->RenderImagePart(part);
}

void ChatDialog::RenderEmojiPart(const MessageEmojiPartBase* part)
{
    history_->RenderEmojiPart(part);
}

// ---- timers ----

void ChatDialog::OnTimer(wxTimerEvent& event)
{
    // The address is the timer's identity here. A timer added to the window needs a branch in this
    // method and a place in the lists of AnyTimerRunning and StopTimers.
    const wxTimer* timer = &event.GetTimer();
    if (timer == &m_tipTimer)
        tip_->Hide();
    else if (timer == &m_shakeTimer)
        ShakeWindow();
    else if (timer == &rowAnimationTimer_)
        AnimateConversationRows();
    else if (timer == &viewAnimationTimer_)
        AnimateViews();
    else if (timer == &servedCountTimer_)
        ReportServedCount();
}

void ChatDialog::ShakeWindow()
{
    incoming_->ShakeTick(m_shakeTimer);
}

void ChatDialog::AnimateConversationRows()
{
    incoming_->AnimateConversationRows(rowAnimationTimer_);
}

void ChatDialog::StartTypingTimer()
{
    if (!rowAnimationTimer_.IsRunning())
        rowAnimationTimer_.Start(static_cast<int>(periods_.rowAnimation.count()));
}

bool ChatDialog::AnyTimerRunning() const
{
    for (const wxTimer* timer :
         {&m_tipTimer, &m_shakeTimer, &rowAnimationTimer_, &viewAnimationTimer_, &servedCountTimer_})
        if (timer->IsRunning())
            return true;
    return false;
}

// Has to run before the helpers go: a tick of the shake or row timer that came after Close would
// call through an empty incoming_.
void ChatDialog::StopTimers()
{
    for (wxTimer* timer : {&m_tipTimer, &m_shakeTimer, &rowAnimationTimer_, &viewAnimationTimer_, &servedCountTimer_})
        timer->Stop();
}

// ---- showing, hiding, closing ----

void ChatDialog::OnInitDialog(wxInitDialogEvent& event)
{
    Iconize(false);
    ApplySizeRule();
    event.Skip();
}

// The first opening takes the stored size, later ones the size remembered in this session.
// Resetting, minimising and a column change also set the remembered size, and the stored one is
// then not read.
void ChatDialog::ApplySizeRule()
{
    if (sizeRemembered_)
    {
        SetSize(rememberedSize_);
        Layout();
        return;
    }
    const wxSize minimum = GetMinSize();
    const int storedHeight = ChatSettingNumber("chatWndHeight");
    // A missing setting reads as 0: the width then falls back to the minimum and the height to
    // 600. With a minimum height of 500, a stored 450 becomes 500.
    const wxSize size(std::max(ChatSettingNumber("chatWndWidth"), minimum.GetWidth()),
                      std::max(storedHeight > 0 ? storedHeight : ChatFirstOpeningHeight, minimum.GetHeight()));
    SetSize(size);
    Layout();
    // Read back rather than copied from the request, since the system may have adjusted the size.
    rememberedSize_ = GetSize();
    sizeRemembered_ = true;
    Centre(wxBOTH);
}

// When the close cannot be refused, for example at the end of the session, the window goes without
// a question. Otherwise it is not destroyed here but hidden, if the merchant agrees.
void ChatDialog::OnCloseWindow(wxCloseEvent& event)
{
    if (!event.CanVeto())
    {
        Destroy();
        return;
    }
    // The restore is queued, and the modal loop of the question below picks it up, so the window
    // comes back up while the question is open.
    if (IsIconized())
        CallAfter([this] {
            Iconize(false);
            Raise();
        });
    ConfirmCloseAll();
}

void ChatDialog::ShowChatWindow()
{
    // Arms ResetWindow again, which does its work once per showing.
    reset_ = false;
    if (IsShown())
    {
        if (IsIconized())
            Iconize(false);
        WindowStacking::BringToFront(*this);
        MarkCurrentSeen();
        return;
    }
    ChatUiParam refresh(UI_CMD_PHRASE_REFRESH);
    PhraseRefreshPayload{false, {}, {}, {}}.WriteTo(refresh);
    MainUi::Instance()->Dispatch(&refresh);
    if (!viewAnimationTimer_.IsRunning())
        viewAnimationTimer_.Start(static_cast<int>(periods_.viewAnimation.count()));
    Show();
    WindowStacking::BringToFront(*this);
    // Stands after Show because MarkCurrentSeen ignores a hidden window.
    MarkCurrentSeen();
}

void ChatDialog::RestoreChatWindow()
{
    if (IsIconized())
        Iconize(false);
    ShowChatWindow();
}

void ChatDialog::OnActivate(wxActivateEvent& event)
{
    if (event.GetActive())
        MarkCurrentSeen();
    event.Skip();
}

// Hides the window and forgets its conversations but keeps the window itself. The flag makes a
// second call harmless until the next show.
void ChatDialog::ResetWindow()
{
    if (reset_)
        return;
    reset_ = true;
    HidePopups();
    EndOpenDialogs();
    ClearConversations();
    Hide();
    // ProcessMinimize has already remembered the size from before; the size of a minimised window
    // would be useless at the next opening.
    if (minimised_)
        return;
    const wxSize size = GetSize();
    const wxSize minimum = GetMinSize();
    const bool tooSmall = size.GetWidth() < minimum.GetWidth() || size.GetHeight() < minimum.GetHeight();
    rememberedSize_ = tooSmall ? minimum : size;
    sizeRemembered_ = true;
}

void ChatDialog::PostHideChatWindow()
{
    DispatchToSelf(CHAT_CMD_HIDE_AND_RESET);
}

void ChatDialog::ClearConversations()
{
    // The placeholder comes first, so the centre already holds a panel outside the map when the
    // others are destroyed. The rows of the lists are not touched in this method.
    ShowChatPanel(placeholder_);
    DestroyAllPanels();
    m_historyCount->SetLabel(wxEmptyString);
    m_noUserPanel->Show();
    m_phraseArea->Hide();
    m_infoPanel->Hide();
    infoColumn_->Reset();
    SetTitle(ChatText("——没有进行中的对话——"));
    Layout();
}

void ChatDialog::DestroyAllPanels()
{
    // Taken out of the map first: a panel's destruction may reach the window again.
    std::map<wxString, ChatPanel*> panels;
    panels.swap(panels_);
    for (auto& [jid, panel] : panels)
    {
        Conversations().Detach(jid);
        // Matters for Close, which calls this without bringing up the placeholder first.
        if (panel == current_)
            current_ = nullptr;
        LetGo(panel);
    }
}

void ChatDialog::ProcessClose()
{
    // The window is being closed from its normal state, so ResetWindow may take its present size.
    minimised_ = false;
    ConfirmCloseAll();
}

// A single conversation without an upload closes without a question. Two or more conversations, or
// a running upload, need the merchant's consent.
void ChatDialog::ConfirmCloseAll()
{
    const int rows = static_cast<int>(ServedList()->GetCount());
    const bool uploading = IsAnyUploading();
    if (rows >= 2 || uploading)
    {
        const int answer = AskQuestion(CloseAllQuestion(rows, uploading),
                                       rows >= 2 ? ChatCloseQuestionSize : wxDefaultSize, true);
        // The question was taken away from outside: the window is hidden all the same, but the
        // uploads are not cancelled here and the main bar gets no notice.
        if (answer == ChatTipGone)
        {
            PostHideChatWindow();
            return;
        }
        if (answer != wxID_OK)
            return;
        CancelAllUploads();
    }
    m_tipTimer.Stop();
    PostHideChatWindow();
    MainUi::Instance()->Send(BAR_CMD_CHAT_CLOSED);
}

// Three rows read "确定要关闭3个会话窗口吗？". With fewer than two the number is left out, and the running
// upload, added as a second sentence, is the reason for asking.
wxString ChatDialog::CloseAllQuestion(int rows, bool uploading) const
{
    wxString html = ChatText("<div style='margin-top:15px;text-align:center'>确定要关闭");
    if (rows >= 2)
        html += ChatText("<font color='#ff0000'>") + wxString::Format("%d", rows) + ChatText("个</font>");
    else
        html += "</font>";
    html += ChatText("会话窗口吗？");
    if (uploading)
        html += ChatText("</font></br>关闭后正在上传的文件将中断");
    return html + "</div>";
}

// Shows one question at a time and returns the button's id, or ChatTipGone. The modal loop keeps
// handling events, so conversations may have closed by the time it returns.
int ChatDialog::AskQuestion(const wxString& html, const wxSize& size, bool twoButtons)
{
    if (modalTip_)
        modalTip_->Destroy();
    modalTip_ = new UserTipDialog(this);
    // The local copy is compared with modalTip_ afterwards, because EndOpenDialogs clears the
    // member while the loop is still running. After such an ending the tip is not touched any
    // more.
    UserTipDialog* tip = modalTip_;
    tip->SetMessage(html);
    tip->SetFirstButtonLabel(ChatText("确定"));
    if (twoButtons)
        tip->SetSecondButtonLabel(ChatText("取消"));
    if (size != wxDefaultSize)
        tip->SetSize(size);
    // A runner that was set takes the place of the modal loop and supplies the answer.
    const int answer = questionRunner_ ? questionRunner_(*tip, html) : tip->ShowModal();
    // Ended from outside (the window is going away): the tip is already on its way out.
    if (modalTip_ != tip)
        return ChatTipGone;
    modalTip_ = nullptr;
    tip->Destroy();
    return answer;
}

void ChatDialog::OnCharHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    // Escape closes only a real conversation and only if the merchant switched that on. Returning
    // without Skip swallows the key, so the editor does not see it; the same holds for Tab below.
    if (key == WXK_ESCAPE && ChatSetting(UserSettings::isEscClose) == "1" &&
        CurrentChatPanel() && CurrentChatPanel() != placeholder_)
    {
        CloseCurrentOnEscape();
        return;
    }
    if (key == WXK_TAB && navigation_->GetServedList()->IsShown() &&
        static_cast<int>(ServedList()->GetSelection()) != -1)
    {
        SelectNextRow();
        return;
    }
    // Here -1 means that the search field had no use for the key, which then goes on to the
    // focused control.
    if (navigation_->HandleSearchFocus(event) == -1)
        event.Skip();
}

bool ChatDialog::CloseCurrentOnEscape()
{
    ChatPanel* panel = CurrentChatPanel();
    // Copied first, since RemoveConversation destroys the panel.
    const wxString jid = panel->GetUserJid();
    if (panel->IsUploading())
    {
        const int answer =
            AskQuestion(ChatText("<div style='margin-top:15px;text-align:center'>关闭后正在上传的文件将中断!</div>"),
                        wxDefaultSize, true);
        // Covers both a refusal and a question that was taken away. In the second case the panel
        // may be gone, so it must not be touched.
        if (answer != wxID_OK)
            return false;
        panel->CancelUpload();
    }
    return RemoveConversation(jid);
}

// Needs at least one row, because the count is the divisor; OnCharHook makes sure by testing the
// selection. With three rows and row 2 selected, (2 + 1) % 3 gives 0 and the selection wraps to
// the top.
void ChatDialog::SelectNextRow()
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

void ChatDialog::CloseConversationRow(VariantUiParam& param)
{
    const int row = static_cast<int>(param.GetValue().GetLong());
    const MessageDequeClientData* data = RowData(ServedList(), row);
    if (!data)
        return;
    ChatPanel* panel = PanelOf(data->GetKey());
    if (!panel)
        return;
    if (panel->IsUploading())
    {
        const int answer = AskQuestion(
            ConvertTextToHtml(
                ChatText("关闭后正在上传的文件将中断，如希望继续发送，请等待文件上传成功后再点击【确定】")),
            wxDefaultSize, false);
        // The panel and the row may be gone after such an ending, since the callers of
        // EndOpenDialogs go on to clear the window, so nothing more is done with them.
        if (answer == ChatTipGone)
            return;
        if (answer == wxID_OK)
            panel->CancelUpload();
    }
    DestroyConversationPanel(row);
}

void ChatDialog::AnswerUploadQuery(UiParam& param)
{
    // The answer is written into the asker's own parameter, to be read there after the message has
    // gone round.
    UploadQueryPayload{IsAnyUploading()}.WriteTo(param);
}

bool ChatDialog::IsAnyUploading() const
{
    return std::any_of(panels_.begin(), panels_.end(),
                       [](const auto& entry) { return entry.second->IsUploading(); });
}

void ChatDialog::CancelAllUploads()
{
    for (auto& [jid, panel] : panels_)
        if (panel->IsUploading())
            panel->CancelUpload();
}

// Tells the server how many buyers are being served. It runs at login, at each tick of its timer,
// after a panel is destroyed and on command.
void ChatDialog::ReportServedCount()
{
    if (closed_)
        return;
    // Colleagues and users that are no longer known are left out: five conversations, two of them
    // with colleagues, report 3.
    const int buyers = Conversations().ServedCount([](const wxString& jid) {
        const std::shared_ptr<UserInfo> user = UserManager::Instance()->GetUser(jid);
        return user && user->GetGuessedIdType() == ChatBuyerIdType;
    });
    const std::shared_ptr<UserInfo> own = UserManager::Instance()->GetCurrentUser();
    HttpUiDelegate& http = MainUi::Instance()->GetHttpDelegate();
    HttpMessage* message = http.CreateHttpMessage(this, MSG_CHANGE_SERVICE_NUM);
    message->SetAddress("im/allocation/changeSellerServiceNum");
    message->AddParam("userJid", own ? own->GetUserJid() : wxString(), true);
    message->AddParam("num", wxString::Format("%d", buyers), true);
    message->SetMsgResult(new HttpResultServiceNum());
    http.PostHttpMessage(message);
}

void ChatDialog::AdaptSizeToColumn(ChatPanel* panel)
{
    // Without a phrase panel its mode, like any other, shows the no-user panel.
    wxWindow* column = m_noUserPanel;
    if (panel->GetRightColumnMode() == ChatPanel::InformationColumn)
        column = m_infoPanel;
    // The extra is how much wider the column's minimum is than that of the information column: 420
    // against 300 gives 120, and the information column itself gives 0.
    ApplyColumnWidth(column->GetMinSize().GetWidth() - m_infoPanel->GetMinSize().GetWidth());
}

void ChatDialog::ApplyColumnWidth(int columnExtra)
{
    // Measured from the base size, so switching back and forth never lets the window grow.
    const int change = columnExtra - columnExtra_;
    columnExtra_ = columnExtra;
    const int display = wxDisplay::GetFromWindow(this);
    // A window that lies on no display is measured against the first one. Neither the minimum nor
    // the size may exceed the width of the screen.
    const int screenWidth =
        wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetGeometry().GetWidth();
    const wxSize minimum(std::min(baseMinWidth_ + columnExtra_, screenWidth), GetMinSize().GetHeight());
    const wxSize size(std::min(GetSize().GetWidth() + change, screenWidth), GetSize().GetHeight());
    // The minimum is set first: when the column gets narrower, the old minimum would hold the
    // window at its former width.
    SetMinSize(minimum);
    SetSize(size);
    rememberedSize_ = size;
    sizeRemembered_ = true;
    Layout();
}

// The phrase column and the information panel take each other's place, and the no-user panel goes
// in both cases. The tabs are hidden with the phrases but not brought back here.
void ChatDialog::ShowPhraseColumn(bool show)
{
    m_noUserPanel->Hide();
    m_phraseArea->Show(show);
    m_infoPanel->Show(!show);
    if (show)
        m_infoTabs->Hide();
    Layout();
}

// Returns whether a question was on screen, which Destroy needs to know. Ending the modal loop
// makes AskQuestion return, and the cleared member tells it that the question was taken away.
bool ChatDialog::EndOpenDialogs()
{
    bool shown = false;
    if (modalTip_)
    {
        shown = modalTip_->IsShown();
        if (modalTip_->IsModal())
            modalTip_->EndModal(wxID_CANCEL);
        modalTip_->Destroy();
        modalTip_ = nullptr;
    }
    return shown;
}

void ChatDialog::HidePopups()
{
    if (messageBox_ && messageBox_->IsShown())
        messageBox_->Hide();
}

void ChatDialog::ProcessMinimize()
{
    minimised_ = true;
    // Taken before the base class minimises, while the window still has its normal size. The flag
    // set above keeps ResetWindow from overwriting it.
    rememberedSize_ = GetSize();
    sizeRemembered_ = true;
    ChatDialogGui::ProcessMinimize();
}

void ChatDialog::SaveWindowSettings()
{
    if (!IMClient::Instance()->IsLoginSucceeded())
        return;
    // The phrase column is not counted: it is added again when it shows.
    int width = GetSize().GetWidth();
    // A window 1300 wide with a phrase column of 300 is stored as 1000. IsShown looks at the
    // panel's own state, so this still works in Close, which has already hidden the window.
    if (m_phraseArea->IsShown())
        width -= m_phraseArea->GetMinSize().GetWidth();
    m_tipTimer.Stop();
    UserSettings* settings = UserSettings::Instance();
    settings->SetSetting("chatWndWidth", wxString::Format("%d", width));
    settings->SetSetting("chatWndHeight", wxString::Format("%d", GetSize().GetHeight()));
    screenCapture_->SaveOptions();
    // Comes last so that the size and the screenshot options are written together.
    settings->UpdateDatabase();
}

// The final end of the window, in an order that matters: timers and questions first, then the
// uploads, the settings while the client can still be asked, and the panels before the delegate
// they use.
void ChatDialog::Close()
{
    Hide();
    StopTimers();
    EndOpenDialogs();
    CancelAllUploads();
    if (RemoteImageManagerBase* images = IMClient::Instance()->GetRemoteImageManager())
        images->Clear();
    SaveWindowSettings();
    DestroyAllPanels();
    Disconnect(wxEVT_CHAR_HOOK, wxKeyEventHandler(ChatDialog::OnCharHook));
    ReleaseParts();
    // Goes before the delegate, because it was built on a reference to it.
    incoming_.reset();
    transcation_.reset();
    // Leaves the bus before the window is destroyed, so that no message is sent to it afterwards.
    MainUi::Instance()->RemoveModule(this);
    // Calls the base directly: the window's own Destroy would repeat the steps above and may
    // refuse.
    ChatDialogGui::Destroy();
}

bool ChatDialog::Destroy()
{
    Hide();
    StopTimers();
    // With a question on screen, AskQuestion is still running further up the stack inside this
    // object. The question is ended and the destruction refused with false; a later call goes
    // through.
    if (EndOpenDialogs())
        return false;
    return ChatDialogGui::Destroy();
}

// The title may reach to 10 pixels before the caption buttons: with the buttons at 800 it ends at
// 790.
int ChatDialog::TitleRightLimit() const
{
    return m_captionSizer->GetPosition().x - ChatTitleGap;
}

void ChatDialog::DoDrawBorder(wxDC& dc)
{
    const int width = ChatBorderWidth;
    const wxSize size = GetClientSize();
    // Painting can start before the left column is built, so a missing part counts as 0 and the
    // lines are drawn from the edge.
    const int avatarBottom = avatar_ ? avatar_->GetRect().GetBottom() : 0;
    const int listRight = navigation_ ? navigation_->GetRect().GetRight() : 0;
    auto line = [&dc, width](const wxColour& colour, int x1, int y1, int x2, int y2) {
        dc.SetPen(wxPen(colour, width));
        dc.DrawLine(x1, y1, x2, y2);
    };
    const wxColour background = GetBackgroundColour();
    // The frame takes the colour of what it touches: the caption colour along the top and down to
    // the lower edge of the header, black beside and below the left column, white around the rest.
    // The last visible pixel is at size - 1.
    line(background, 0, 0, size.x, 0);
    line(background, 0, 0, 0, avatarBottom);
    line(background, size.x - 1, 0, size.x - 1, avatarBottom);
    line(*wxBLACK, 0, avatarBottom, 0, size.y);
    line(*wxBLACK, 0, size.y - 1, listRight, size.y - 1);
    line(*wxWHITE, listRight, size.y - 1, size.x, size.y - 1);
    line(*wxWHITE, size.x - 1, avatarBottom, size.x - 1, size.y);
}
