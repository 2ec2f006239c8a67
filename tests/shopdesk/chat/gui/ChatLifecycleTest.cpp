// Showing, hiding and closing the chat window, its keys, the upload question, the remembered
// size and the report of how many buyers are served.
#include <gtk/gtk.h>
#include <wx/display.h>

#include "ChatWindowFixture.h"
#include "bus/ChatCommand.h"
#include "bus/UiParamXmpp.h"

// Drives the window's life from outside: commands over the bus, key and button events, and direct
// calls where timing matters. Questions do not open a dialog here; a runner records their text and
// returns the answer the test has set. Conversations are opened through Serve(), and the results
// are read from the panels, the served list, the recorded updates and the server's requests.
class ChatLifecycleTest : public ChatWindowTest
{
protected:
    void SetUp() override
    {
        ChatWindowTest::SetUp();
        // Stands in for the modal dialog, which would hold the test until it was answered. The
        // answer is read at the moment of the question, so a test can change it between two steps.
        chat->SetQuestionRunner([this](UserTipDialog&, const wxString& html) {
            questions.push_back(html);
            return answer;
        });
    }

    void Send(UiAddress address)
    {
        // The parameter lives on the stack, so the command has to be finished when Dispatch()
        // returns; the tests check its effects right after.
        UiParam param(address);
        ui->Dispatch(&param);
    }

    // Buyers with open conversations, the last one shown.
    void Serve(std::initializer_list<const char*> jids)
    {
        for (const char* jid : jids)
        {
            Know(jid);
            // A failure here leaves only this helper, not the calling test, but the test is still
            // marked as failed.
            ASSERT_TRUE(chat->Conversations().InsertConversation(jid, false, true));
        }
    }

    void PressKey(int code)
    {
        // A char hook event reaches the window ahead of ordinary key handling. It is handed over
        // directly, so no control needs the focus.
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = code;
        key.SetEventObject(chat);
        chat->ProcessWindowEvent(key);
    }

    std::vector<wxString> questions;
    // Cancel by default, so a question nobody expected leaves things as they are.
    int answer = wxID_CANCEL;
};

TEST_F(ChatLifecycleTest, HidingResetsOnceUntilTheWindowIsShownAgain)
{
    Serve({Buyer});
    Send(CHAT_CMD_SHOW);
    EXPECT_TRUE(chat->IsShown());
    chat->HideAndReset();
    EXPECT_FALSE(chat->IsShown());
    EXPECT_TRUE(chat->Conversations().Panels().empty());

    // A conversation opened while the window is hidden serves as the probe: had the second call
    // reset again, it would be gone.
    Serve({BuyerTwo});
    chat->HideAndReset();
    EXPECT_EQ(chat->Conversations().Panels().size(), 1u);  // already reset: nothing happens

    Send(CHAT_CMD_SHOW);
    chat->HideAndReset();
    EXPECT_TRUE(chat->Conversations().Panels().empty());
}

TEST_F(ChatLifecycleTest, TheCloseButtonAsksOnlyWithSeveralConversationsOrAnUpload)
{
    struct Case
    {
        // One conversation closes without a question, an upload makes even one ask, and with
        // several the question names how many there are, "3个" for three.
        int conversations;
        bool uploading;
        int answer;
        bool asked;
        bool hidden;
        const char* mentions;
    };
    const char* buyers[] = {Buyer, BuyerTwo, BuyerThree};
    for (const Case& row : {Case{1, false, wxID_CANCEL, false, true, ""}, Case{1, true, wxID_CANCEL, true, false, "上传"},
                            Case{1, true, wxID_OK, true, true, "上传"}, Case{3, false, wxID_CANCEL, true, false, "3个"},
                            Case{3, false, wxID_OK, true, true, "3个"}})
    {
        Send(CHAT_CMD_SHOW);
        for (int index = 0; index < row.conversations; ++index)
        {
            Know(buyers[index]);
            chat->Conversations().InsertConversation(buyers[index], false, true);
        }
        // The current panel can also be the placeholder, which is no ChatPanel; the cast then
        // gives null and the test stops.
        auto* current = dynamic_cast<ChatPanel*>(chat->Conversations().CurrentPanel());
        ASSERT_NE(current, nullptr);
        current->SetUploadState(row.uploading ? 1 : 0);
        questions.clear();
        log.updates.clear();
        answer = row.answer;

        wxCommandEvent click(wxEVT_BUTTON, chat->GetCloseButton()->GetId());
        click.SetEventObject(chat->GetCloseButton());
        chat->GetCloseButton()->ProcessWindowEvent(click);

        const std::string label = std::to_string(row.conversations) + (row.uploading ? " uploading" : "");
        ASSERT_EQ(questions.size(), row.asked ? 1u : 0u) << label;
        if (row.asked)
        {
            EXPECT_NE(questions[0].Find(wxString::FromUTF8(row.mentions)), wxNOT_FOUND) << label;
        }
        EXPECT_EQ(!chat->IsShown(), row.hidden) << label;
        // Update 16 goes to the main bar exactly when the window hides. Comparing the whole list
        // also catches a second one, or one sent although the question was cancelled.
        const std::vector<std::pair<int, int>> released =
            row.hidden ? std::vector<std::pair<int, int>>{{UI_MAIN_BAR, 16}} : std::vector<std::pair<int, int>>{};
        EXPECT_EQ(Only({16}), released) << label;
        // Rows answered with cancel leave the window open with its conversations, which would add
        // to the next row's number.
        chat->HideAndReset();
    }
}

TEST_F(ChatLifecycleTest, EscapeClosesTheConversationOnlyWhenTheMerchantChoseSo)
{
    LogIn();
    Send(CHAT_CMD_SHOW);
    Serve({Buyer, BuyerTwo});
    // With the setting at "0" the key changes nothing. At "1" it closes the conversation shown,
    // BuyerTwo as the last one opened, and Buyer takes its place.
    UserSettings::Instance()->SetSetting(UserSettings::isEscClose, "0");
    PressKey(WXK_ESCAPE);
    EXPECT_EQ(chat->Conversations().Panels().count(BuyerTwo), 1u);

    UserSettings::Instance()->SetSetting(UserSettings::isEscClose, "1");
    PressKey(WXK_ESCAPE);
    EXPECT_EQ(chat->Conversations().Panels().count(BuyerTwo), 0u);
    EXPECT_EQ(chat->Conversations().CurrentPanel(), chat->Conversations().Panels().at(Buyer));

    // An upload in the way is asked about; keeping it keeps the conversation.
    chat->Conversations().Panels().at(Buyer)->SetUploadState(1);
    answer = wxID_CANCEL;
    PressKey(WXK_ESCAPE);
    // One question in all: the earlier Escape asked nothing although two conversations were open,
    // unlike the close button.
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(chat->Conversations().Panels().count(Buyer), 1u);
}

TEST_F(ChatLifecycleTest, TabOnTheLastRowSelectsTheFirst)
{
    Send(CHAT_CMD_SHOW);
    Serve({Buyer, BuyerTwo, BuyerThree});
    // Tab moves through the conversations only while their page is the one shown.
    chat->GetNavigationPanel()->ShowPage(ChatNavigationPanel::RecentPage);
    // Index 2 is the last of three rows, so the next Tab has to wrap to 0 and the one after it
    // goes to 1.
    Served()->SetSelection(2);
    PressKey(WXK_TAB);
    EXPECT_EQ(Served()->GetSelection(), 2u);
    chat->GetNavigationPanel()->ShowPage(ChatNavigationPanel::ConversationsPage);
    PressKey(WXK_TAB);
    EXPECT_EQ(Served()->GetSelection(), 0u);
    // The order of the rows is not taken for granted: the jid is read from the row itself, then
    // its panel must be the current one.
    const auto* data = dynamic_cast<MessageDequeClientData*>(Served()->GetItemData(0));
    EXPECT_EQ(chat->Conversations().CurrentPanel(), chat->Conversations().Panels().at(data->GetKey()));
    PressKey(WXK_TAB);
    EXPECT_EQ(Served()->GetSelection(), 1u);
}

TEST_F(ChatLifecycleTest, TheUploadQueryAnswersInTheSendersMessage)
{
    Serve({Buyer, BuyerTwo});
    UiParam idle(CHAT_CMD_UPLOAD_QUERY);
    // The reply is written into the sender's own parameter, which makes the query synchronous: the
    // value can be read once Dispatch() returns.
    ui->Dispatch(&idle);
    EXPECT_EQ(idle.GetParam("isFileUploadCancel"), "0");

    // Buyer is not the conversation shown, BuyerTwo is; an upload in the background has to count
    // as well.
    chat->Conversations().Panels().at(Buyer)->SetUploadState(1);
    UiParam busy(CHAT_CMD_UPLOAD_QUERY);
    ui->Dispatch(&busy);
    EXPECT_EQ(busy.GetParam("isFileUploadCancel"), "1");
}

TEST_F(ChatLifecycleTest, ClosingOneRowAsksAboutItsUploadAndClosesItAnyway)
{
    Serve({Buyer, BuyerTwo});
    chat->Conversations().Panels().at(Buyer)->SetUploadState(1);
    answer = wxID_OK;
    // Buyer's row is not the current one. The upload that matters is that of the row being closed,
    // not that of the panel shown.
    chat->CloseConversationRow(RowOf(Buyer));
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(chat->Conversations().Panels().count(Buyer), 0u);

    // There is no such row; the call must leave the remaining conversation alone.
    chat->CloseConversationRow(17);
    EXPECT_EQ(chat->Conversations().Panels().size(), 1u);
}

TEST_F(ChatLifecycleTest, TheWindowOpensAtItsStoredSizeOrTheFirstOpeningSizeCentred)
{
    LogIn();
    EXPECT_EQ(chat->GetMinSize(), wxSize(1024, 498));
    // Set before the first Show(), which is when the size is read. 800 is below the minimum width
    // of 1024 and no height is stored, so the window falls back to 1024 by 600.
    UserSettings::Instance()->SetSetting("chatWndWidth", "800");
    chat->Show();
    const wxSize first(1024, 600);
    EXPECT_EQ(chat->GetSize(), first);
    const wxRect screen = wxDisplay(0u).GetGeometry();
    // On a screen of 1920 by 1080 this gives (1920 - 1024) / 2 = 448 and (1080 - 600) / 2 = 240.
    EXPECT_EQ(chat->GetPosition(), wxPoint((screen.width - first.x) / 2, (screen.height - first.y) / 2));

    // The size of the first opening stays; the settings are not read again.
    UserSettings::Instance()->SetSetting("chatWndWidth", "1200");
    UserSettings::Instance()->SetSetting("chatWndHeight", "700");
    chat->InitDialog();
    EXPECT_EQ(chat->GetSize(), first);
}

TEST_F(ChatLifecycleTest, AStoredSizeIsUsedDownToTheMinimum)
{
    LogIn();
    UserSettings::Instance()->SetSetting("chatWndWidth", "1200");
    // Lower than the first opening's 600 but above the minimum of 498, so the stored height must
    // be kept.
    UserSettings::Instance()->SetSetting("chatWndHeight", "520");
    chat->Show();
    EXPECT_EQ(chat->GetSize(), wxSize(1200, 520));
}

// GTK makes a window without the resize border fixed at its size, and the window manager
// then refuses every resize: only the chat window has it.
TEST_F(ChatLifecycleTest, OnlyTheChatWindowIsResizableAndItsColumnsTakeTheSpace)
{
    chat->Show();
    EXPECT_TRUE(gtk_window_get_resizable(GTK_WINDOW(chat->GetHandle())));
    BorderlessDialog* fixed = new BorderlessDialog(nullptr, wxID_ANY, "fixed", wxDefaultPosition, wxSize(300, 200));
    EXPECT_FALSE(gtk_window_get_resizable(GTK_WINDOW(fixed->GetHandle())));
    // Top-level windows are ended with Destroy(), which lets pending events finish first, not with
    // delete.
    fixed->Destroy();

    Serve({Buyer});
    // The starting point for the differences below: going from 1024 by 600 to 1500 by 950 adds 476
    // to the width and 350 to the height.
    chat->SetSize(1024, 600);
    chat->Layout();
    ChatPanel* panel = chat->Conversations().Panels().at(Buyer);
    const wxSize centre = panel->GetSize();
    const wxSize navigation = chat->GetNavigationPanel()->GetSize();
    const wxSize info = chat->GetInfoPanel()->GetSize();
    const wxSize history = panel->GetHistoryView()->GetSize();
    const int editorWidth = panel->GetInputView()->GetSize().GetWidth();
    chat->SetSize(1500, 950);
    chat->Layout();
    EXPECT_EQ(panel->GetSize(), centre + wxSize(476, 350));
    EXPECT_EQ(chat->GetNavigationPanel()->GetSize(), navigation + wxSize(0, 350));
    EXPECT_EQ(chat->GetInfoPanel()->GetSize().GetHeight(), info.GetHeight() + 350);
    // The history takes the height, the history and the editor the width.
    EXPECT_EQ(panel->GetHistoryView()->GetSize(), history + wxSize(476, 350));
    EXPECT_EQ(panel->GetInputView()->GetSize().GetWidth(), editorWidth + 476);
}

TEST_F(ChatLifecycleTest, DestroyWaitsWhileAQuestionIsOpen)
{
    Send(CHAT_CMD_SHOW);
    Serve({Buyer, BuyerTwo});
    // Three outcomes are kept apart: -1 if the timer never fired, 0 if Destroy() refused, 1 if it
    // agreed.
    int destroyed = -1;
    wxTimer endFromOutside;
    endFromOutside.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { destroyed = chat->Destroy() ? 1 : 0; });
    chat->SetQuestionRunner([&](UserTipDialog& tip, const wxString&) {
        // The timer must start here, just before the dialog opens: its event is then delivered by
        // the dialog's own event loop, while the close handler is still waiting for the answer.
        endFromOutside.StartOnce(20);
        return tip.ShowModal();
    });
    log.updates.clear();
    wxCommandEvent click(wxEVT_BUTTON, chat->GetCloseButton()->GetId());
    chat->GetCloseButton()->ProcessWindowEvent(click);
    EXPECT_EQ(destroyed, 0);
    EXPECT_FALSE(chat->IsBeingDeleted());
    // The question went away with its answer unknown: the window only hides.
    EXPECT_EQ(chat->Conversations().Panels().size(), 0u);
    // Hiding after a real OK sends update 16 to the main bar; here nobody gave that answer, so it
    // must not go out.
    EXPECT_TRUE(Only({16}).empty());
}

TEST_F(ChatLifecycleTest, SettingsAreSavedOnlyAfterALogin)
{
    // Nothing may be stored yet: the width is still unset when it is read after the login.
    chat->SaveWindowSettings();
    LogIn();
    EXPECT_EQ(UserSettings::Instance()->GetSetting("chatWndWidth"), "");
    chat->Show();
    chat->SetSize(1100, 650);
    chat->SaveWindowSettings();
    EXPECT_EQ(UserSettings::Instance()->GetSetting("chatWndWidth"), "1100");
    EXPECT_EQ(UserSettings::Instance()->GetSetting("chatWndHeight"), "650");
}

TEST_F(ChatLifecycleTest, SwitchingTheRightColumnNeverLetsTheWindowGrow)
{
    chat->Show();
    Serve({Buyer});
    ChatPanel* panel = chat->Conversations().Panels().at(Buyer);
    // Makes this column the wider of the two, so that each switch to it asks the window for more
    // room.
    chat->GetNoUserPanel()->SetMinSize(wxSize(360, -1));
    const int width = chat->GetSize().GetWidth();
    const int minimum = chat->GetMinSize().GetWidth();
    for (int round = 0; round < 10; ++round)
    {
        // Even rounds show the wide column and odd ones the information column, so the tenth round
        // ends where the test began. A window that only ever widened would show up here.
        panel->SetRightColumnMode(round % 2 == 0 ? ChatPanel::NoUserColumn : ChatPanel::InformationColumn);
        chat->AdaptSizeToColumn(panel);
    }
    EXPECT_EQ(chat->GetSize().GetWidth(), width);
    EXPECT_EQ(chat->GetMinSize().GetWidth(), minimum);
    panel->SetRightColumnMode(ChatPanel::NoUserColumn);
    chat->AdaptSizeToColumn(panel);
    // The wide column costs 60 once, after ten switches just as after the first.
    EXPECT_EQ(chat->GetSize().GetWidth(), width + 60);
}

TEST_F(ChatLifecycleTest, LoggingOutStopsEveryTimer)
{
    LogIn();
    Send(CHAT_CMD_SHOW);
    Serve({Buyer});
    chat->ShowInputTip("tip", wxPoint(10, 10));
    // Checked beforehand, since without a running timer the check after the logout would prove
    // nothing.
    EXPECT_TRUE(chat->AnyTimerRunning());
    Send({UI_CHAT_WINDOW, UI_CMD_LOGGED_OUT});
    EXPECT_FALSE(chat->AnyTimerRunning());
    EXPECT_FALSE(chat->IsShown());
}

TEST_F(ChatLifecycleTest, AMessageHandedToTheClosedWindowFindsItsPartsWhole)
{
    LogIn();
    Serve({Buyer});
    Send({UI_CHAT_WINDOW, UI_CMD_CLOSE});
    // The window goes at the next idle time; until then a part that still holds it may hand
    // it a message, which must neither reach freed parts nor open a conversation.
    Message late = Message::Create(Message::Received, Buyer, Seller, wxString::FromUTF8("还在吗"), wxDateTime::Now(),
                                   false);
    // The parameter only points to the message, so `late` must live until Update() has returned.
    UiParamXmpp message({UI_CHAT_WINDOW, UI_CMD_NEW_MESSAGE}, &late);
    // Called on the window directly instead of through the bus, as a part with an old pointer
    // would do. No event has been pumped since the close, so the object itself still exists.
    chat->Update(&message);
    EXPECT_TRUE(chat->Conversations().Panels().empty());
}

TEST_F(ChatLifecycleTest, NoConversationOutlivesTheLogoutEvenWhileTheWindowWasHidden)
{
    LogIn();
    Send(CHAT_CMD_SHOW);
    // From here on the window counts as reset, and a further reset does nothing. The logout
    // therefore cannot rely on it and has to clear the conversations itself.
    chat->HideAndReset();
    // A buyer writes while the window is hidden.
    Serve({Buyer});
    ASSERT_EQ(chat->Conversations().Panels().size(), 1u);
    Send({UI_CHAT_WINDOW, UI_CMD_LOGGED_OUT});
    EXPECT_TRUE(chat->Conversations().Panels().empty());
    EXPECT_EQ(Served()->GetCount(), 0u);
    // With no conversation left the placeholder is the current panel, not null and not a panel
    // that is gone.
    EXPECT_EQ(chat->Conversations().CurrentPanel(), chat->Conversations().Placeholder());
}

TEST_F(ChatLifecycleTest, TheServedCountIsReportedAtLoginAndThenPeriodically)
{
    LogIn();
    HttpTestServer& im = platform.GetIMServer();
    const auto first = im.WaitForRequest("*changeSellerServiceNum*");
    ASSERT_TRUE(first);
    // The first report goes out with the login, before any conversation exists.
    EXPECT_EQ(first->Field("userJid"), Seller);
    EXPECT_EQ(first->Field("num"), "0");

    // Two buyers and a colleague.
    Know(Buyer);
    Know(BuyerTwo);
    Know(Colleague);
    // The window must know that this contact is a colleague before the conversations open, because
    // the number reported depends on the kind of contact.
    ASSERT_TRUE(WaitForIdType(Colleague, 3));
    for (const char* jid : {Buyer, BuyerTwo, Colleague})
        chat->Conversations().InsertConversation(jid, false, false);
    // Looks through all reports so far, since others with a different number may come first.
    const auto reported = [&im](const std::string& num) {
        for (const RecordedRequest& request : im.GetRequests())
            if (HttpTestServer::Matches("*changeSellerServiceNum*", request.path) && request.Field("num") == num)
                return true;
        return false;
    };
    // Three conversations but "2": colleagues are not counted as served. Nothing here triggers the
    // report, so the wait has to outlast the window's own interval.
    EXPECT_TRUE(PumpUntil([&] { return reported("2"); }, std::chrono::seconds(20)));
}
