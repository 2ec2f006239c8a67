/*
 * Builds the chat window out of separate parts, feeds them events and takes them down in a fixed
 * order. Bus parameters enter through Update and go on to the dispatcher, raw input enters through
 * FilterEvent and OnCharHook, and timer ticks come back through the handlers set up in
 * BuildTimers. The parts call back into the window when they need a new panel, another title or a
 * different width. There are two ways out: a reset clears the conversations and hides the window
 * for reuse, while Close stores the settings, cuts the parts loose and destroys it. The flag
 * reset_ guards the first way, and closed_ marks the second and is not cleared again.
 */
#include "chat/window/ChatDialog.h"

#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "CloseListBox.h"
#include "EmojiListBox.h"
#include "EmojiListBoxEvent.h"
#include "IMClient.h"
#include "MessageEditCtrl.h"
#include "PubTools.h"
#include "RemoteImageManagerBase.h"
#include "ThemeProvider.h"
#include "TipWindow.h"
#include "UserInfo.h"
#include "ViewMotionShownEvent.h"
#include "UserSettings.h"
#include "bus/ChatCommand.h"
#include "bus/ChatUiParam.h"
#include "bus/PhraseCommand.h"
#include "bus/PhraseRefreshPayload.h"
#include "bus/QueryIsServingEvent.h"
#include "bus/UiCommand.h"
#include "bus/UiModuleId.h"
#include "chat/conversation/ChatPanel.h"
#include "chat/conversation/ChatScreenCapture.h"
#include "chat/flows/ChatHttpAnswers.h"
#include "chat/flows/ChatIncomingMessages.h"
#include "chat/flows/ChatPhraseFiles.h"
#include "chat/flows/ChatTransferFlow.h"
#include "chat/info/ChatHistory.h"
#include "chat/info/ChatHistoryLook.h"
#include "chat/info/ChatInfoColumn.h"
#include "chat/info/CloseableButtonGroup.h"
#include "chat/navigation/ChatNavigationPanel.h"
#include "chat/window/AvatarPanel.h"
#include "chat/window/ChatCloseFlow.h"
#include "chat/window/ChatContactSearch.h"
#include "chat/window/ChatDialogBoxes.h"
#include "chat/window/ChatStateProbe.h"
#include "chat/window/ChatViewRouter.h"
#include "chat/window/ChatWindowSize.h"
#include "chat/window/PhrasePanelForward.h"
#include "delegates/HttpTranscationDelegate.h"
#include "delegates/MainUi.h"
#include "dialogs/UserTipDialog.h"
#include "phrases/ShortcutPhrasePanel.h"
#include "platform/WindowStacking.h"

namespace
{
const int ChatTitleHeight = 36;
const int ChatBorderWidth = 1;
const int ChatTitleGap = 10;

}

// The parts are built in order of dependency, because many take references to earlier ones:
// conversations_ needs navigation_ from BuildLeftColumn, and the dispatcher needs nearly
// everything. Moving a step up would dereference a null pointer.
ChatDialog::ChatDialog(wxWindow*) : ChatDialogGui(nullptr)
{
    ThemeProvider* theme = ThemeProvider::Instance();
    SetModuleId(UI_CHAT_WINDOW);
    SetBackgroundColour(theme->GetColor(ThemeColour::ChatCaptionRed));
    SetTitleColor(*wxWHITE);
    SetTitleAreaHeight(ChatTitleHeight);

    boxes_ = std::make_unique<ChatDialogBoxes>(*this);
    transcation_ = std::make_unique<HttpTranscationDelegate>();
    transcation_->SetOwner(this);
    transfers_ = std::make_unique<ChatTransferFlow>(*this, directory_, *transcation_);
    // The binding keeps a bare pointer to the transfer flow, so transfers_ must not be replaced
    // while the window can still receive this event.
    Bind(QUERY_IS_SERVING_EVENT, &ChatTransferFlow::OnQueryIsServing, transfers_.get());
    screenCapture_ = std::make_unique<ChatScreenCapture>(*this);
    phraseFiles_ = std::make_unique<ChatPhraseFiles>(this, this, transcation_.get());

    // HistoryWidgets only gathers controls that exist already, so it can be used here, long before
    // history_ is built.
    ChatHistoryLook::Apply(HistoryWidgets());
    CreatePopups();
    for (wxWindow* column : {m_infoPanel, m_phraseArea, m_noUserPanel})
        column->SetBackgroundColour(theme->GetColor(ThemeColour::White));
    // AdaptSizeToColumn works with the difference between these minimum widths. While the
    // information and no-user panels are both 300, switching between them adds 300 - 300 = 0 to
    // the window.
    m_infoPanel->SetMinSize(wxSize(300, -1));
    m_phraseArea->SetMinSize(wxSize(300, -1));
    m_noUserPanel->SetMinSize(wxSize(300, -1));

    Connect(wxEVT_CHAR_HOOK, wxKeyEventHandler(ChatDialog::OnCharHook));
    Bind(wxEVT_ACTIVATE, &ChatDialog::OnActivate, this);
    SetMinSize(wxSize(MinimumWidth, MinimumHeight));
    size_ = std::make_unique<ChatWindowSize>(*this);
    // A show that sends no init event (the main bar's button) still opens at the first size,
    // not at the smaller minimum.
    SetSize(wxSize(MinimumWidth, ChatWindowSize::FirstOpeningHeight));

    BuildLeftColumn();
    SetTitle(wxString::FromUTF8("——没有进行中的对话——"));
    // The title starts where the navigation column ends, so this has to follow BuildLeftColumn,
    // which creates navigation_.
    SetTitleOffset(navigation_->GetMinSize().GetWidth(), 0);
    SetBorderColor(theme->GetColor(ThemeColour::ChatBorder));
    SetBorderSize(ChatBorderWidth);

    // Conversations and navigation need each other: the first takes the column by reference here,
    // and the column gets its pointer back in the next step.
    conversations_ = std::make_unique<ChatConversations>(*this, *this, *navigation_, directory_, *transcation_);
    navigation_->SetConversations(conversations_.get());
    incoming_ =
        std::make_unique<ChatIncomingMessages>(*this, *conversations_, *navigation_, *transcation_, m_shakeTimer);
    // The lambda reads transfers_ when a message arrives, not now, so it follows whatever the
    // member holds at that time.
    incoming_->SetTransferHandler([this](const Message& message) { transfers_->HandleShiftMessage(message); });
    closeFlow_ = std::make_unique<ChatCloseFlow>(static_cast<IChatWindow&>(*this), *conversations_, *navigation_, m_tipTimer);
    viewRouter_ = std::make_unique<ChatViewRouter>(*conversations_, *navigation_, *m_historyPanel, *m_historyView);
    CreateButtonsRedStlye(true, true, m_captionSizer);
    BuildInfoColumn();
    // Until this call timers_ is null, so no earlier step may start or stop a timer through it.
    BuildTimers();
    BuildPhrasePanel();
    // Comes after the steps that fill answers_ and phraseForward_, since the first is dereferenced
    // here and the second is handed over as a plain pointer.
    dispatcher_ = std::make_unique<ChatBusDispatcher>(
        ChatBusDispatcher::Parts{*this, *conversations_, *incoming_, *transfers_, *phraseFiles_,
                                 *answers_},
        ForwardTargets{avatar_, navigation_, phraseForward_.get()});
    probe_ = ChatStateProbe::FromEnvironment(*this);
}

// The phrase panel belongs to m_phraseArea, which deletes it as its child. The window owns just
// the forwarder, which the dispatcher gets as a target for the bus.
void ChatDialog::BuildPhrasePanel()
{
    auto* phrases = new ShortcutPhrasePanel(m_phraseArea, this, UI_CHAT_WINDOW);
    m_phraseArea->GetSizer()->Add(phrases, 1, wxEXPAND);
    phraseForward_ = std::make_unique<PhrasePanelForward>(phrases);
}

// The history comes first because the column's hooks are made from it, and the answers come last
// because they refer to both. The destructor undoes this in reverse.
void ChatDialog::BuildInfoColumn()
{
    ChatHistory::Hooks historyHooks;
    historyHooks.requests = [this] { return transcation_.get(); };
    historyHooks.showInputTip = [this](const wxString& text, const wxPoint& anchor) { ShowInputTip(text, anchor); };
    history_ = std::make_unique<ChatHistory>(HistoryWidgets(), std::move(historyHooks));

    infoColumn_ = std::make_unique<ChatInfoColumn>(
        ChatInfoColumn::Parts{this, m_captionSizer, m_infoTabs, m_infoPanel, m_historyPanel, m_phraseArea,
                              m_noUserPanel},
        conversations_->InfoColumnHooks(*history_));
    answers_ = std::make_unique<ChatHttpAnswers>(
        ChatHttpAnswers::Parts{*this, *conversations_, *navigation_, *infoColumn_, *history_});
}

// The initialiser is positional, so the order here must match the members of ChatHistory::Widgets.
// Two neighbours of the same type could be swapped without a compile error.
ChatHistory::Widgets ChatDialog::HistoryWidgets() const
{
    return ChatHistory::Widgets{m_historyPanel, m_historyHeader, m_historyCount, m_historyBack, m_historyView,
                                m_searchBarSizer, m_timeRange,    m_searchField, m_searchButton, m_searchToggle,
                                {m_pageButtons[0], m_pageButtons[1], m_pageButtons[2], m_pageButtons[3]}};
}

// Timers stop first so that no tick reaches a part that is already gone. The answers refer to the
// column and the history, and the column has hooks on the history, hence the order of the resets.
// The remaining members are destroyed after this body, and the child windows after them, in the
// base class.
ChatDialog::~ChatDialog()
{
    StopTimers();
    answers_.reset();
    infoColumn_.reset();
    history_.reset();
    boxes_->Clear();
    ReleaseParts();
    // The column goes with the window's children, after the directory.
    directory_.ShowOn(nullptr);
}

// Runs from Close and again from the destructor, so its steps must bear repetition. Once closed_
// is set, Update drops parameters, the served count is no longer reported and new panels get no
// owner.
void ChatDialog::ReleaseParts()
{
    // The header and the column may still see events while the window's children go.
    closed_ = true;
    if (avatar_)
        avatar_->SetOwner(nullptr);
    if (navigation_)
        navigation_->SetOwner(nullptr);
    if (conversations_)
        conversations_->ReleasePanels();
}

// ---- building ----

void ChatDialog::BuildLeftColumn()
{
    // The avatar header and the navigation column are children of the window, which deletes them;
    // avatar_ and navigation_ do not own them.
    avatar_ = new AvatarPanel(this);
    avatar_->SetOwner(this);
    avatar_->SetTranscationDelegate(transcation_.get());
    m_avatarSizer->Add(avatar_, 1, wxEXPAND);

    navigation_ = new ChatNavigationPanel(this, directory_);
    directory_.ShowOn(navigation_);
    navigation_->SetOwner(this);
    navigation_->SetTranscationDelegate(transcation_.get());
    m_navigationSizer->Add(navigation_, 1, wxEXPAND);

    for (wxBoxSizer* slot : {m_leftSeparatorSizer, m_rightSeparatorSizer})
    {
        auto* line = new wxPanel(this, wxID_ANY);
        line->SetBackgroundColour(ThemeProvider::Instance()->GetColor(ThemeColour::ChatDivider));
        // One pixel wide at most; -1 leaves the height without a limit, so the line can stretch
        // over its slot.
        line->SetMaxSize(wxSize(1, -1));
        slot->Add(line, 1, wxEXPAND);
    }
    // Indexes count from 0: the third column and the second row take the spare space. The second
    // argument is a share and matters only against other growable columns or rows.
    m_gridSizer->AddGrowableCol(2, 1);
    m_gridSizer->AddGrowableRow(1, 2);
    m_gridSizer->Layout();
}

void ChatDialog::CreatePopups()
{
    messageBox_ = new UserTipDialog(this);
    tip_ = new TipWindow(this);
    tip_->Hide();
    // The picker is created in two steps, with its row, column and page counts set before Create
    // makes the window.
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
    // A closed window waits for the next idle time to go; what reaches it until then is dropped.
    if (!closed_)
        dispatcher_->Dispatch(param);
    // The result is the same whether the parameter was dispatched or dropped.
    return false;
}

INavigationColumn& ChatDialog::Navigation() const
{
    return *navigation_;
}

void ChatDialog::ShowContactSearch()
{
    // Created on first use and then kept, so later calls show the same search again.
    if (!contactSearch_)
        contactSearch_ = std::make_unique<ChatContactSearch>(this, this, transcation_.get());
    contactSearch_->Show();
}

void ChatDialog::TakeContactSearchAnswer(IMsg* answer)
{
    // Without an earlier ShowContactSearch there is nobody to take the answer, and it is dropped.
    if (contactSearch_)
        contactSearch_->OnAnswer(answer);
}

void ChatDialog::OnLoggedIn()
{
    screenCapture_->LoadOptions();
    // Reported at once, so that the first count of a session does not wait for the timer started
    // next.
    ReportServedCount();
    timers_->StartServedReports();
}

void ChatDialog::OnLoggedOut()
{
    // A colleague's late answer must not hand over a buyer of the old session.
    transfers_->ForgetOffers();
    // Does nothing if reset_ is still set from an earlier reset; that is why the clearing below is
    // repeated.
    ResetWindow();
    // A window hidden before the logout skips the reset, yet conversations may have opened
    // since: none of them may stay for the next account.
    ClearConversations();
    StopTimers();
}

// Returning -1 lets the event take its normal course; another value settles it here. The view
// router is asked first, and the navigation column has the last word.
int ChatDialog::FilterEvent(wxEvent& event)
{
    if (!WindowStacking::IsForeground(*this))
        return -1;
    const int routed = viewRouter_->Route(event);
    if (routed != -1)
        return routed;
    if (event.GetEventType() == wxEVT_LEFT_DOWN && IsShown())
    {
        auto& mouse = static_cast<wxMouseEvent&>(event);
        auto* source = wxDynamicCast(event.GetEventObject(), wxWindow);
        // The mouse position is relative to the window that was hit, while the header's rectangle
        // is in screen coordinates. A click at (10, 5) in a control whose client area starts at
        // (400, 300) becomes (410, 305).
        const wxPoint onScreen = source ? source->ClientToScreen(mouse.GetPosition()) : mouse.GetPosition();
        // Applies to a click in the header, or anywhere while the placeholder fills the centre.
        // The event is not consumed and still goes to the navigation column.
        if (avatar_->GetScreenRect().Contains(onScreen) || conversations_->Placeholder()->IsShown())
            avatar_->EndEditingOutsidePointer();
    }
    return navigation_->FilterScrollEvent(event);
}

void ChatDialog::ProcessNcHitTest()
{
    avatar_->EndEditingOutsidePointer();
}

// ---- image transfers ----

void ChatDialog::OnFileDownload(FileDownloadEvent& event)
{
    // The history and the conversations both get every download, so each has to cope with images
    // it did not ask for.
    history_->OnImageDownloaded(event);
    conversations_->OnFileDownload(event);
}

void ChatDialog::OnAnimationLoad(AnimationLoadEvent& event)
{
    history_->OnAnimationLoaded(event);
    conversations_->OnAnimationLoad(event);
}

// ---- hosting the conversations ----

ChatPanel* ChatDialog::NewConversationPanel()
{
    // The factory, if one was set, replaces the standard panel. Either way the panel is hidden
    // before it joins the sizer, so it takes no room in the centre until it is shown.
    ChatPanel* panel = panelFactory_ ? panelFactory_(this) : new ChatPanel(this);
    panel->SetWindow(this);
    panel->Bind(wxEVT_MENU, &ChatDialog::OnEnterModeMenu, this);
    panel->Hide();
    m_centreSizer->Add(panel, 1, wxEXPAND);
    m_mainSizer->Layout();
    return panel;
}

void ChatDialog::AdoptConversationPanel(ChatPanel& panel)
{
    // A panel adopted after closing gets no owner, so it cannot report to a window that is about
    // to go.
    panel.SetOwner(closed_ ? nullptr : this);
}

void ChatDialog::LayOutCentre()
{
    m_mainSizer->Layout();
}

void ChatDialog::OwnMessageSent(const wxString& jid, const Message& message)
{
    conversations_->MarkCurrentSeen();
    navigation_->UpdateRecentContact(jid, message);
    navigation_->UpdateGroupContact(jid, message);
}

void ChatDialog::ConversationShown(ChatPanel& panel)
{
    infoColumn_->RebuildTabs(panel.GetUserJid());
    AdaptSizeToColumn(&panel);
}

void ChatDialog::ReselectInfoTab()
{
    infoColumn_->ReselectCurrentTab();
}

bool ChatDialog::RemoveConversation(const wxString& jid)
{
    return conversations_->RemoveConversation(jid);
}

// ---- the centre, the title and the views ----

void ChatDialog::UpdateTitle(const std::shared_ptr<UserInfo>& user)
{
    // A name "Anna" with the status "online" gives "Anna：online", and the typing note is added
    // while her panel says the peer is writing. A user without an open panel has no such note.
    wxString title = PubTools::IsolatedName(user->GetDisplayName()) + wxString::FromUTF8("：") + user->GetStatusDescription();
    const ChatPanel* panel = conversations_->PanelOf(user->GetUserJid());
    if (panel && panel->IsPeerWriting())
        title += wxString::FromUTF8("   正在输入...");
    // User updates may leave the text unchanged; comparing first avoids setting the same title
    // again.
    if (title != GetTitle())
        SetTitle(title);
}

void ChatDialog::ApplyEnterModeFlag()
{
    conversations_->ApplyEnterMode(enterMode_.EditorMode(), enterMode_.Tooltip());
}

void ChatDialog::OnEnterModeMenu(wxCommandEvent& event)
{
    // The menu event may belong to another handler. Skipping it when the choice is not an enter
    // mode lets the search for a handler go on.
    if (enterMode_.TakeMenuChoice(event.GetId()))
        ApplyEnterModeFlag();
    else
        event.Skip();
}

wxSharedPtr<UserTipDialog> ChatDialog::NewTipDialog()
{
    return boxes_->NewTip();
}

wxSharedPtr<UserInputTitleNoModelDialog> ChatDialog::NewTransferAnswerDialog()
{
    return boxes_->NewTransferAnswer();
}

void ChatDialog::ShowInputTip(const wxString& text, const wxPoint& anchor)
{
    // The text is set before the height is read, so the position uses the size that goes with this
    // text. The anchor is relative to the history panel; at screen point (500, 400) a tip 30 high
    // moves to (500, 370) and ends at the anchor.
    tip_->SetTip(text);
    const wxPoint onScreen = m_historyPanel->ClientToScreen(anchor);
    tip_->Move(onScreen.x, onScreen.y - tip_->GetSize().GetHeight());
    tip_->Show();
    timers_->StartTipHiding();
}

void ChatDialog::OnEmojiSelected(EmojiListBoxEvent& event)
{
    if (ChatPanel* panel = CurrentChatPanel())
        panel->GetInputView()->ReplaceWithEmoji(event.GetCellId(), true);
    // The picker closes even if no conversation is there to take the emoji.
    emojiPicker_->Dismiss();
}

// ---- timers ----

void ChatDialog::BuildTimers()
{
    // Ticks arrive in OnTimer and go to timers_. The handlers look up the parts through this on
    // every call, so the timers must be stopped before a part is freed.
    ChatWindowTimers::Handlers handlers;
    handlers.hideTip = [this] { tip_->Hide(); };
    handlers.shake = [this](wxTimer& shake) { incoming_->ShakeTick(shake); };
    handlers.animateRows = [this](wxTimer& typing) { incoming_->AnimateConversationRows(typing); };
    handlers.animateViews = [this] { return viewRouter_->AnimateViews(); };
    handlers.reportServed = [this] { ReportServedCount(); };
    timers_ = std::make_unique<ChatWindowTimers>(*this, m_tipTimer, m_shakeTimer, periods_, std::move(handlers));
    Bind(VIEW_MOTION_SHOWN, [this](wxCommandEvent&) { timers_->StartViewAnimation(); });
}

// ---- showing, hiding, closing ----

void ChatDialog::OnInitDialog(wxInitDialogEvent& event)
{
    Iconize(false);
    size_->Apply();
    event.Skip();
}

void ChatDialog::OnCloseWindow(wxCloseEvent& event)
{
    // A close that cannot be vetoed destroys the window without asking. Otherwise nothing is
    // destroyed here, and the close flow takes over.
    if (!event.CanVeto())
    {
        Destroy();
        return;
    }
    if (IsIconized())
        CallAfter([this] {
            Iconize(false);
            Raise();
        });
    closeFlow_->ConfirmCloseAll();
}

void ChatDialog::ShowChatWindow()
{
    // Arms ResetWindow again; without this the next reset would return early and leave the window
    // open.
    reset_ = false;
    if (IsShown())
    {
        if (IsIconized())
            Iconize(false);
        WindowStacking::BringToFront(*this);
        conversations_->MarkCurrentSeen();
        return;
    }
    // The parameter lives on the stack, so receivers must not keep the pointer after Dispatch
    // returns.
    ChatUiParam refresh(UI_CMD_PHRASE_REFRESH);
    PhraseRefreshPayload{false, {}, {}, {}}.WriteTo(refresh);
    MainUi::Instance()->Dispatch(&refresh);
    timers_->StartViewAnimation();
    Show();
    WindowStacking::BringToFront(*this);
    conversations_->MarkCurrentSeen();
}

void ChatDialog::RestoreChatWindow()
{
    // ShowChatWindow restores a minimised window only if it is shown; doing it here also covers
    // one that is hidden as well.
    if (IsIconized())
        Iconize(false);
    ShowChatWindow();
}

void ChatDialog::OnActivate(wxActivateEvent& event)
{
    if (event.GetActive())
        conversations_->MarkCurrentSeen();
    // Lets the default handling of activation run too.
    event.Skip();
}

void ChatDialog::HideAndReset()
{
    ResetWindow();
    // Runs even when ResetWindow returned early, so the column goes back to the recent contacts in
    // either case.
    navigation_->ResetConversations(ChatNavigationPanel::RecentPage);
}

void ChatDialog::ResetWindow()
{
    if (reset_)
        return;
    // Set before the steps below, so a nested call coming out of one of them returns at once.
    reset_ = true;
    HidePopups();
    closeFlow_->EndOpenQuestion();
    ClearConversations();
    Hide();
    size_->RememberOnHide();
}

void ChatDialog::ClearConversations()
{
    // The placeholder takes the centre before the panels are destroyed, so the centre is not left
    // showing a panel that is gone.
    conversations_->ShowChatPanel(conversations_->Placeholder());
    conversations_->DestroyAllPanels();
    m_historyCount->SetLabel(wxEmptyString);
    infoColumn_->ShowEmpty();
    SetTitle(wxString::FromUTF8("——没有进行中的对话——"));
    Layout();
}

void ChatDialog::ProcessClose()
{
    size_->SetMinimised(false);
    closeFlow_->ConfirmCloseAll();
}

// Escape goes to the close flow first and carries on below if it is not wanted there. A key that
// no branch takes must be skipped, or the focused control would not receive it.
void ChatDialog::OnCharHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (key == WXK_ESCAPE && closeFlow_->HandleEscapeKey())
        return;
    const CloseListBox* served = navigation_->GetServedList();
    // Tab moves to the next conversation only with the list visible and a row selected. The cast
    // makes "no selection" compare as -1 even if the getter's type is unsigned.
    if (key == WXK_TAB && served->IsShown() && static_cast<int>(served->GetSelection()) != -1)
    {
        conversations_->SelectNextRow();
        return;
    }
    if (navigation_->HandleSearchFocus(event) == -1)
        event.Skip();
}

void ChatDialog::CloseConversationRow(int row)
{
    closeFlow_->CloseConversationRow(row);
}

// Unlike HideAndReset, this leaves the window open and turns the column to the conversations page.
void ChatDialog::LastConversationGone()
{
    ClearConversations();
    navigation_->ResetConversations(ChatNavigationPanel::ConversationsPage);
}

void ChatDialog::ContactSearchTyped(const wxString& text, bool hintShown)
{
    navigation_->OnSearch(text, hintShown);
}

bool ChatDialog::IsContactSearchFocused() const
{
    return avatar_->IsSearchFocused();
}

void ChatDialog::ReportServedCount()
{
    if (closed_)
        return;
    transcation_->ChangeSellerServiceNum(conversations_->ServedBuyerCount());
}

void ChatDialog::AdaptSizeToColumn(ChatPanel* panel)
{
    AdaptSizeToColumn(panel->GetRightColumnMode() == ChatPanel::InformationColumn);
}

void ChatDialog::AdaptSizeToColumn(bool informationColumn)
{
    // Without a phrase panel its mode, like any other, shows the no-user panel.
    const wxWindow* column = informationColumn ? m_infoPanel : m_noUserPanel;
    // The information column gives 0. A no-user panel with a minimum of 420 against 300 would give
    // 120 extra pixels.
    size_->ApplyColumnExtra(column->GetMinSize().GetWidth() - m_infoPanel->GetMinSize().GetWidth());
}

void ChatDialog::PopUpEmojiPicker(const wxPoint& anchor, wxWindow& editor)
{
    if (!emojiPicker_)
        return;
    const wxSize size = emojiPicker_->GetSize();
    // Puts the picker above the anchor with a third of its width to the left: a size of 300 by 200
    // at (600, 500) goes to (500, 300).
    emojiPicker_->Move(anchor.x - size.GetWidth() / 3, anchor.y - size.GetHeight());
    emojiPicker_->Popup(&editor);
}

void ChatDialog::HidePopups()
{
    if (messageBox_ && messageBox_->IsShown())
        messageBox_->Hide();
}

void ChatDialog::ProcessMinimize()
{
    // Marked before the base class minimises, so size_ already knows during that call.
    // ProcessClose clears the mark.
    size_->SetMinimised(true);
    ChatDialogGui::ProcessMinimize();
}

void ChatDialog::SaveWindowSettings()
{
    // Without a successful login nothing is stored.
    if (!IMClient::Instance()->IsLoginSucceeded())
        return;
    m_tipTimer.Stop();
    // Stores the width of the phrase column, for example 300, or 0 when it is hidden. IsShown
    // tells the panel's own state, so the value is still right after Close has hidden the whole
    // window.
    size_->Store(m_phraseArea->IsShown() ? m_phraseArea->GetMinSize().GetWidth() : 0);
    screenCapture_->SaveOptions();
    UserSettings::Instance()->UpdateDatabase();
}

// Settings are saved while the parts are still connected, and the panels go afterwards.
// ReleaseParts then sets closed_, which makes Update drop whatever arrives before the window is
// deleted.
void ChatDialog::Close()
{
    Hide();
    StopTimers();
    closeFlow_->EndOpenQuestion();
    conversations_->CancelAllUploads();
    if (RemoteImageManagerBase* images = IMClient::Instance()->GetRemoteImageManager())
        images->Clear();
    SaveWindowSettings();
    conversations_->DestroyAllPanels();
    Disconnect(wxEVT_CHAR_HOOK, wxKeyEventHandler(ChatDialog::OnCharHook));
    ReleaseParts();
    // The parts hold the request builder and the incoming-message helper until the window
    // goes; only the image transfers stop reporting now.
    transcation_->Detach();
    MainUi::Instance()->RemoveModule(this);
    // Calls the base version directly, since the override would repeat the hiding and stopping and
    // may refuse with false.
    ChatDialogGui::Destroy();
}

bool ChatDialog::Destroy()
{
    Hide();
    StopTimers();
    // If a question was open, the window stays alive but hidden, and false tells the caller that
    // it was not destroyed.
    if (closeFlow_->EndOpenQuestion())
        return false;
    return ChatDialogGui::Destroy();
}

int ChatDialog::TitleRightLimit() const
{
    // With the caption cell at x = 700 the title has to end at 690.
    return m_captionSizer->GetPosition().x - ChatTitleGap;
}

void ChatDialog::DoDrawBorder(wxDC& dc)
{
    const int width = ChatBorderWidth;
    const wxSize size = GetClientSize();
    // Painting may happen before the columns exist; their edges then count as 0.
    const int avatarBottom = avatar_ ? avatar_->GetRect().GetBottom() : 0;
    const int listRight = navigation_ ? navigation_->GetRect().GetRight() : 0;
    auto line = [&dc, width](const wxColour& colour, int x1, int y1, int x2, int y2) {
        dc.SetPen(wxPen(colour, width));
        dc.DrawLine(x1, y1, x2, y2);
    };
    const wxColour background = GetBackgroundColour();
    // The frame has the caption colour along the top and down both sides to the bottom of the
    // header. Below that it is black around the navigation column and white around the rest.
    // Pixels count from 0, so in a client area 1000 wide the right edge is drawn at 999.
    line(background, 0, 0, size.x, 0);
    line(background, 0, 0, 0, avatarBottom);
    line(background, size.x - 1, 0, size.x - 1, avatarBottom);
    line(*wxBLACK, 0, avatarBottom, 0, size.y);
    line(*wxBLACK, 0, size.y - 1, listRight, size.y - 1);
    line(*wxWHITE, listRight, size.y - 1, size.x, size.y - 1);
    line(*wxWHITE, size.x - 1, avatarBottom, size.x - 1, size.y);
}
