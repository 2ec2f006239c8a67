/*
 * Tests which picture the tray icon shows and what it sends when used. The picture follows from
 * the user's presence, whether the connection is lost, and whether a blink is in its empty frame;
 * commands sent over the bus change these one at a time. Clicks and menu rows are called on the
 * icon directly, and their effect is read from the bus log or from the question that the bar asks.
 * Blink cases shorten the interval and pump events until the awaited frame appears.
 */
#include "TrayIconFixture.h"
#include "bus/LoginCommand.h"
#include "bus/TrayCommand.h"

#include "UserInfo.h"
#include "UserManager.h"
#include "mainbar/MainTaskBarIcon.h"
#include "mainbar/TrayWindow.h"

namespace
{
TEST_F(TrayIconTest, EachPresenceShowsItsPictureAndALostConnectionTheDisabledOnes)
{
    EXPECT_EQ(ThemeBitmap::TrayOffline, icon->GetShownBitmap()) << "offline at first";
    struct Case
    {
        int show;
        ThemeBitmap normal;
        ThemeBitmap disabled;
    };
    const ThemeBitmap offline = ThemeBitmap::TrayOffline;
    const ThemeBitmap offlineDisabled = ThemeBitmap::TrayOfflineDisabled;
    // Presence 0 to 3 share the offline pair, 4 is busy, and 5 and 6 share the online pair.
    const Case cases[] = {{0, offline, offlineDisabled},
                          {1, offline, offlineDisabled},
                          {2, offline, offlineDisabled},
                          {3, offline, offlineDisabled},
                          {4, ThemeBitmap::TrayBusy, ThemeBitmap::TrayBusyDisabled},
                          {5, ThemeBitmap::TrayOnline, ThemeBitmap::TrayOnlineDisabled},
                          {6, ThemeBitmap::TrayOnline, ThemeBitmap::TrayOnlineDisabled}};
    for (const Case& c : cases)
    {
        ShowPresence(c.show);
        EXPECT_EQ(c.normal, icon->GetShownBitmap()) << "show " << c.show;
        Send({UI_TRAY_ICON, UI_CMD_DISCONNECTED});
        EXPECT_EQ(c.disabled, icon->GetShownBitmap()) << "show " << c.show;
        // A presence that arrives while disconnected must not bring the normal picture back; only
        // the reconnect does.
        ShowPresence(c.show);
        EXPECT_EQ(c.disabled, icon->GetShownBitmap()) << "a presence while disconnected, show " << c.show;
        Send({UI_TRAY_ICON, UI_CMD_RECONNECTED});
        EXPECT_EQ(c.normal, icon->GetShownBitmap()) << "show " << c.show;
    }

    // The loop ended on presence 6, so the icon shows online. Had the other user's 4 been taken
    // over, it would show busy.
    ShowPresence(4, "buyer@im.korvex.test");
    EXPECT_EQ(ThemeBitmap::TrayOnline, icon->GetShownBitmap()) << "another user's presence";
}

TEST_F(TrayIconTest, ABlinkAlternatesTheEmptyFrameAndThePresenceAndASecondStartKeepsItsPhase)
{
    // The default is checked before the next step shortens it, which spares the case waiting for
    // half-second ticks.
    EXPECT_EQ(MainTaskBarIcon::DefaultBlinkInterval, icon->GetBlinkInterval());
    EXPECT_EQ(500, MainTaskBarIcon::DefaultBlinkInterval);
    icon->SetBlinkInterval(20);
    ShowPresence(5);
    Send(TRAY_CMD_START_BLINKING);
    EXPECT_TRUE(icon->IsBlinking());
    EXPECT_EQ(ThemeBitmap::TrayOnline, icon->GetShownBitmap()) << "the first frame waits for the first tick";
    ASSERT_TRUE(PumpUntil([this] { return icon->GetShownBitmap() == ThemeBitmap::TrayBlank; }))
        << "the first tick empties the icon";
    // Sent while the empty frame is shown, so the presence picture is the next one to wait for.
    Send(TRAY_CMD_START_BLINKING);
    ASSERT_TRUE(PumpUntil([this] { return icon->GetShownBitmap() == ThemeBitmap::TrayOnline; }))
        << "a second start does not restart";

    // The lost connection does not stop the blink; it swaps the picture that alternates with the
    // empty frame.
    Send({UI_TRAY_ICON, UI_CMD_DISCONNECTED});
    ASSERT_TRUE(PumpUntil([this] { return icon->GetShownBitmap() == ThemeBitmap::TrayBlank; }));
    ASSERT_TRUE(PumpUntil([this] { return icon->GetShownBitmap() == ThemeBitmap::TrayOnlineDisabled; }))
        << "blinking on the disabled picture";
    EXPECT_EQ(5, icon->GetCurrentKey()) << "the empty frame never becomes the presence";

    Send(TRAY_CMD_STOP_BLINKING);
    EXPECT_FALSE(icon->IsBlinking());
    // Stopping returns to the picture of the present state, which is still disconnected, whichever
    // frame the blink was in.
    EXPECT_EQ(ThemeBitmap::TrayOnlineDisabled, icon->GetShownBitmap());
}

TEST_F(TrayIconTest, ALogoutShowsTheSignedOutPictureWhateverTheIconShowedBefore)
{
    icon->SetBlinkInterval(20);
    // The second round logs out with the connection lost as well. The result must still be the
    // normal offline picture, not its disabled twin, so the logout also ends the disconnected
    // state.
    for (bool disconnected : {false, true})
    {
        ShowPresence(5);
        Send(TRAY_CMD_START_BLINKING);
        if (disconnected)
            Send({UI_TRAY_ICON, UI_CMD_DISCONNECTED});
        Send({UI_TRAY_ICON, UI_CMD_LOGGED_OUT});
        EXPECT_FALSE(icon->IsBlinking());
        EXPECT_EQ(ThemeBitmap::TrayOffline, icon->GetShownBitmap()) << "disconnected " << disconnected;
        // Key 1 is one of the presences that map to the offline picture.
        EXPECT_EQ(1, icon->GetCurrentKey());
    }
}

TEST_F(TrayIconTest, AClickWhileLoggedOutBringsTheLoginWindowAndKeepsBlinking)
{
    icon->SetBlinkInterval(20);
    Send(TRAY_CMD_START_BLINKING);
    icon->OnActivate();
    // The login window gets the only message: no chat window is shown and no stop is sent for the
    // blink.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{UI_LOGIN, LOGIN_CMD_TO_FRONT}}), log.updates);
    EXPECT_TRUE(icon->IsBlinking());
}

TEST_F(TrayIconTest, TheExitRowAsksTheBarAndUnknownRowsDoNothing)
{
    Dispatch({UI_MAIN_BAR, UI_CMD_CREATE});
    // Drops whatever creating the bar sent, so that the log holds only what the menu rows cause.
    log.updates.clear();
    for (int item : {0, 11007})
        icon->OnMenuItem(item);
    EXPECT_TRUE(log.updates.empty());
    icon->OnMenuItem(TrayWindow::ITEM_SETTINGS);
    // The row sends the create alone, whereas the bar's settings button sends a show after it.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{UI_SETTINGS, UI_CMD_CREATE}}), log.updates);

    wxString question;
    // Queued first, because the exit row does not return until the question is answered.
    AnswerBoxLater(wxID_CANCEL, question);
    icon->OnMenuItem(TrayWindow::ITEM_EXIT);
    EXPECT_EQ(wxString::FromUTF8("确定要退出IM吗？"), question) << "the bar's own question";
}

TEST_F(TrayIconTest, TheLogoutQuestionCancelledChangesNothing)
{
    Dispatch({UI_MAIN_BAR, UI_CMD_CREATE});
    // Makes the chat window report a running upload, so the logout question carries the warning in
    // front.
    uploadAnswer = "1";
    wxString question;
    AnswerBoxLater(wxID_CANCEL, question);
    icon->OnMenuItem(TrayWindow::ITEM_LOGOUT);
    EXPECT_EQ(wxString::FromUTF8("关闭后正在上传的文件将中断,确定要注销IM吗？"), question);
    EXPECT_TRUE(MainUi::Instance()->IsRegistered(UI_MAIN_BAR));
}

} // namespace
