/*
 * Runs the main bar and the tray icon against a live test session and checks what quitting,
 * logging out, reconnecting, clicking and changing presence do. The bar and icon under test are
 * held by the fixture and called directly, while the modules on the bus record what is sent to
 * them. So each case looks at two sides: the state of the client or the icon, and the updates in
 * the log. The log is cleared at the end of SetUp, which keeps the login's own traffic out of the
 * comparisons.
 */
#include "../../delegates/gui/LoggedInDelegates.h"

#include "QueuedExits.h"
#include "UserStatus.h"
#include "bus/AppExitEvent.h"
#include "bus/ChatCommand.h"
#include "bus/MainBarCommand.h"
#include "bus/TrayCommand.h"
#include "dialogs/UserTipTitleDialog.h"
#include "mainbar/LeaveQuestion.h"
#include "mainbar/MainBarDialog.h"
#include "mainbar/MainTaskBarIcon.h"
#include "mainbar/TrayWindow.h"

namespace
{
// The bar and the tray icon of a merchant signed in to the test platform; the other windows
// record, and the chat window answers whether an upload runs.
class SignedInTrayTest : public LoggedInDelegates
{
protected:
    void SetUp() override
    {
        LoggedInDelegates::SetUp();
        wxSetWorkingDirectory(wxString::FromUTF8(TestFolders::ProgramFolder().c_str()));
        LogIn();
        // The chat module left by the base fixture is closed first, because a create command does
        // not reach a module that is already registered.
        UiParam closeChat({UI_CHAT_WINDOW, UI_CMD_CLOSE});
        ui->Dispatch(&closeChat);
        RecordingModule::Install(UI_CHAT_WINDOW, log, true, -1, [this](RecordingModule* module, UiParam* param) {
            // The answer travels back in the same parameter object the question came in. The flag
            // is read when the question is asked, so a case can change it between two questions.
            if (param->GetCommand() == CHAT_CMD_UPLOAD_QUERY)
                param->AddParam("isFileUploadCancel", upload ? "1" : "0");
            if (param->GetCommand() == UI_CMD_CLOSE)
                module->Close();  // as the program's modules do
        });
        UiParam createChat({UI_CHAT_WINDOW, UI_CMD_CREATE});
        ui->Dispatch(&createChat);
        bar = new MainBarDialog(nullptr);
        wxTheApp->SetTopWindow(bar);
        icon = new MainTaskBarIcon();
        icon->SetBlinkInterval(20);
        log.updates.clear();
    }

    void TearDown() override
    {
        // The icon and the bar go before the session is torn down, and the application's top
        // window is cleared so that it does not keep pointing at the destroyed bar.
        icon->Close();
        bar->Destroy();
        wxTheApp->SetTopWindow(nullptr);
        LoggedInDelegates::TearDown();
        RestoreProgramModules();
    }

    // A chat message to the buyer that the platform does not acknowledge.
    void LeaveUnacknowledged()
    {
        // Without an acknowledgement the message stays in the client's send count, which is what
        // makes it pending.
        platform.GetXmppServer().WithholdAcks('1', true);
        const Message message =
            Message::Create(Message::Sent, Seller, Buyer, "still on its way", wxDateTime::Now(), false);
        ASSERT_TRUE(client->SendMessageW(message));
        ASSERT_NE(0u, client->GetMessageManager()->GetSendMessageCount());
    }

    bool upload = false;
    MainBarDialog* bar = nullptr;
    MainTaskBarIcon* icon = nullptr;
};

TEST_F(SignedInTrayTest, TheQuestionsNameWhatAQuitOrALogoutWouldCutOff)
{
    struct Case
    {
        bool upload;
        bool pending;
        const char* quit;
        const char* logout;
    };
    // Warnings come before the question, the upload ahead of the message, and only the last clause
    // differs between quit and logout. The cases without a pending message must come first, since
    // an unacknowledged one stays for the rest of the test.
    const Case cases[] = {
        {false, false, "确定要退出IM吗？", "确定要注销IM吗？"},
        {true, false, "关闭后正在上传的文件将中断,确定要退出IM吗？", "关闭后正在上传的文件将中断,确定要注销IM吗？"},
        {false, true, "正在发送的消息将中断,确定要退出IM吗？", "正在发送的消息将中断,确定要注销IM吗？"},
        {true, true, "关闭后正在上传的文件将中断,正在发送的消息将中断,确定要退出IM吗？",
         "关闭后正在上传的文件将中断,正在发送的消息将中断,确定要注销IM吗？"},
    };
    for (const Case& c : cases)
    {
        upload = c.upload;
        // The third case sends the message and the fourth finds it still counted, so it is sent
        // only once.
        if (c.pending && client->GetMessageManager()->GetSendMessageCount() == 0)
            LeaveUnacknowledged();
        if (!c.pending)
        {
            ASSERT_EQ(0u, client->GetMessageManager()->GetSendMessageCount());
        }
        EXPECT_EQ(wxString::FromUTF8(c.quit), LeaveQuestion::Compose(LeaveQuestion::QuitEnding));
        EXPECT_EQ(wxString::FromUTF8(c.logout), LeaveQuestion::Compose(LeaveQuestion::LogoutEnding));
    }
}

TEST_F(SignedInTrayTest, ConfirmingTheQuitQueuesTheExitAndCancellingChangesNothing)
{
    QueuedExits exits;
    // The answer has to be arranged before the update, which does not return until the box is
    // closed.
    AnswerNextModal(wxID_CANCEL);
    UiParam ask(BAR_CMD_ASK_QUIT);
    bar->Update(&ask);
    // A queued exit would be delivered here, so a count of 0 afterwards means that none was
    // queued.
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(0, exits.count);
    EXPECT_TRUE(client->IsLoginSucceeded());

    // This goes over the bus to the recording bar, not to the bar held by the fixture, so no box
    // opens and no answer is arranged.
    icon->OnMenuItem(TrayWindow::ITEM_EXIT);
    EXPECT_TRUE(Saw(UI_MAIN_BAR, BAR_CMD_ASK_QUIT)) << "the exit row asks the registered bar";

    AnswerNextModal(wxID_OK);
    bar->Update(&ask);
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(1, exits.count);
}

TEST_F(SignedInTrayTest, ConfirmingTheLogoutLogsOutAndShowsTheLoginWindow)
{
    AnswerNextModal(wxID_CANCEL);
    // Unlike the exit row, the logout row asks its question within this call, so each press needs
    // an answer ready.
    icon->OnMenuItem(TrayWindow::ITEM_LOGOUT);
    EXPECT_TRUE(client->IsLoginSucceeded()) << "cancelled";
    EXPECT_FALSE(Saw(UI_MAIN_BAR, UI_CMD_LOGGED_OUT));

    AnswerNextModal(wxID_OK);
    icon->OnMenuItem(TrayWindow::ITEM_LOGOUT);
    EXPECT_TRUE(Saw(UI_MAIN_BAR, UI_CMD_LOGGED_OUT));
    EXPECT_TRUE(Saw(UI_TRAY_ICON, UI_CMD_LOGGED_OUT)) << "the icon goes back to offline";
    EXPECT_TRUE(Saw(UI_LOGIN, UI_CMD_CREATE));
    EXPECT_FALSE(client->IsLoginSucceeded());
}

// The desktop may destroy the top window the menus and the tip were made under.
TEST_F(SignedInTrayTest, TheMenusAndTheReconnectTipOutliveTheWindowTheyWereMadeUnder)
{
    icon->OnMenuRequest();
    ASSERT_TRUE(icon->GetMenu(true) && icon->GetMenu(true)->IsShown());
    icon->GetMenu(true)->Dismiss();
    App().OnStateError(ERROR_DISCONNECTED, wxAny(0));
    ASSERT_TRUE(PumpUntil([&] { return App().GetReconnectTip() && App().GetReconnectTip()->IsShown(); }));

    bar->Destroy();
    // Destroy only schedules the deletion of a top-level window. The idle pass carries it out, so
    // the old bar is really gone before the new one is made.
    wxTheApp->ProcessIdle();
    bar = new MainBarDialog(nullptr);
    wxTheApp->SetTopWindow(bar);

    // Menu and tip are used a second time under the new top window; had either been deleted with
    // the old one, these steps would fail.
    icon->OnMenuRequest();
    ASSERT_TRUE(icon->GetMenu(true) && icon->GetMenu(true)->IsShown());
    icon->GetMenu(true)->Dismiss();
    App().OnStateError(ERROR_RECONNECTED, wxAny(true));
    ASSERT_TRUE(PumpUntil([&] { return Saw(UI_CHAT_WINDOW, UI_CMD_RECONNECTED); }));
    ASSERT_TRUE(App().GetReconnectTip());
    EXPECT_EQ(wxString::FromUTF8("重连成功"), App().GetReconnectTip()->GetTitle());
}

TEST_F(SignedInTrayTest, AClickStopsTheBlinkForTheChatWindowOrElseShowsTheBar)
{
    UiParam blink(TRAY_CMD_START_BLINKING);
    icon->Update(&blink);
    icon->OnActivate();
    EXPECT_FALSE(icon->IsBlinking());
    // Comparing the whole log fixes the order as well and rules out any further update.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{UI_CHAT_WINDOW, CHAT_CMD_SHOW}, {UI_MAIN_BAR, BAR_CMD_CHAT_OPENED}}), log.updates);

    log.updates.clear();
    // The first click ended the blinking, so this one takes the other path and sends only the
    // bar's show command.
    icon->OnActivate();
    EXPECT_EQ((std::vector<std::pair<int, int>>{{UI_MAIN_BAR, BAR_CMD_SHOW}}), log.updates);
}

TEST_F(SignedInTrayTest, ThePresenceRowsReachThePlatformAndTheIcon)
{
    struct Case
    {
        int item;
        int show;
        const char* stanza;
        ThemeBitmap picture;
    };
    // Away shares the offline picture. The online row has an empty pattern, which skips the wait
    // for a stanza and checks only the status and the picture.
    const Case cases[] = {{TrayWindow::ITEM_BUSY, UserStatus::DoNotDisturb, "<presence*dnd*", ThemeBitmap::TrayBusy},
                          {TrayWindow::ITEM_AWAY, UserStatus::Away, "<presence*away*", ThemeBitmap::TrayOffline},
                          {TrayWindow::ITEM_ONLINE, UserStatus::Online, "", ThemeBitmap::TrayOnline}};
    for (const Case& c : cases)
    {
        log.updates.clear();
        icon->OnMenuItem(c.item);
        EXPECT_EQ(c.show, UserManager::Instance()->GetCurrentUser()->GetXmppShow());
        if (*c.stanza)
        {
            EXPECT_FALSE(platform.GetXmppServer().WaitForStanza(Seller, c.stanza, std::chrono::seconds(20)).empty());
        }
        EXPECT_TRUE(Saw(UI_TRAY_ICON, UI_CMD_USER_STATUS));
        // The registered icon hears of it through the bus; this one is told the same way.
        UiParam status({UI_TRAY_ICON, UI_CMD_USER_STATUS});
        status.AddParam("userjid", Seller);
        icon->Update(&status);
        EXPECT_EQ(c.picture, icon->GetShownBitmap());
    }
}
} // namespace
