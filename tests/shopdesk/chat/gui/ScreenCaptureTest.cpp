// The chat window's screen capture: its stored switches, what it hides while capturing and
// what it shows again afterwards, and the send-key mode given to every conversation.
#include "BitmapToggleButton.h"
#include "ChatWindowFixture.h"
#include "bus/ChatCommand.h"
#include "bus/MainBarCommand.h"
#include "chat/conversation/ChatScreenCapture.h"
#include "widgets/ScreenShotSettingWindow.h"

namespace
{
// Whether some control of the panel carries this tooltip (the send button does).
bool CaptureHasTooltip(wxWindow* window, const wxString& tip)
{
    // Checks the window itself and then its children, depth first, stopping at the first match.
    // The tooltip may therefore sit at any depth in the panel.
    if (window->GetToolTipText() == tip)
        return true;
    for (wxWindow* child : window->GetChildren())
        if (CaptureHasTooltip(child, tip))
            return true;
    return false;
}
}

// Puts a recording module in the main bar's place and a counter in place of the real capture, so
// tests can compare the exact commands sent and see whether the chat window was visible at the
// moment of capture.
class ScreenCaptureTest : public ChatWindowTest
{
protected:
    void SetUp() override
    {
        ChatWindowTest::SetUp();
        LogIn();
        // The main bar answers whether it is on the screen as the test says.
        UiParam close({UI_MAIN_BAR, UI_CMD_CLOSE});
        // The main bar already running is closed first, so that the recording one can be created
        // under the same id.
        ui->Dispatch(&close);
        // The callback reads mainBarInScreen at each question, so a test can change the answer
        // without installing the module again.
        RecordingModule::Install(UI_MAIN_BAR, log, true, -1, [this](RecordingModule* module, UiParam* param) {
            if (param->GetCommand() == BAR_CMD_IS_IN_SCREEN)
                param->AddParam("IsInScreen", mainBarInScreen);
            if (param->GetCommand() == UI_CMD_CLOSE)
                module->Close();  // as the program's modules do
        });
        UiParam create({UI_MAIN_BAR, UI_CMD_CREATE});
        ui->Dispatch(&create);
        // Visibility is noted inside the starter because hiding must come before the capture; a
        // look afterwards could not prove that order.
        chat->GetScreenCapture().SetCaptureStarter([this] {
            ++captures;
            chatShownAtCapture = chat->IsShown();
            return true;
        });
        chat->Show();
        // Drops the commands caused by the setup itself, which would otherwise count as the
        // test's.
        log.updates.clear();
    }

    void Store(const char* key, const char* value) { UserSettings::Instance()->SetSetting(key, value); }

    // Returns the main bar's commands in the order they came, so comparing with a full list also
    // catches an extra or misplaced one.
    std::vector<int> MainBarCommands() const
    {
        std::vector<int> commands;
        for (const auto& [module, command] : log.updates)
            if (module == UI_MAIN_BAR)
                commands.push_back(command);
        return commands;
    }

    wxString mainBarInScreen = "1";
    int captures = 0;
    bool chatShownAtCapture = true;
};

TEST_F(ScreenCaptureTest, TheStoredSwitchesAreOnOnlyForOne)
{
    struct Case
    {
        const char* hideChat;  // nullptr: not stored
        const char* hideMain;
        const char* hotKey;
        bool chatOn;
        bool mainOn;
        bool hotKeyOn;
    };
    // "true" counts as off because only "1" switches on, and a hot key that is not stored is off
    // too.
    const Case cases[] = {
        {"1", "true", nullptr, true, false, false},
        {"0", "1", "1", false, true, true},
    };
    ChatScreenCapture& capture = chat->GetScreenCapture();
    for (const Case& c : cases)
    {
        if (c.hideChat)
            Store("hideChatDialog", c.hideChat);
        if (c.hideMain)
            Store("hideMainDialog", c.hideMain);
        if (c.hotKey)
            Store("screenShotUseHotKey", c.hotKey);
        // The switches are read when the window learns of the login, so each case sends that
        // command again after storing its values.
        UiParam loggedIn({UI_CHAT_WINDOW, UI_CMD_LOGGED_IN});
        ui->Dispatch(&loggedIn);
        EXPECT_EQ(capture.HidesChatWindow(), c.chatOn);
        EXPECT_EQ(capture.HidesMainBar(), c.mainOn);
        EXPECT_EQ(capture.UsesHotKey(), c.hotKeyOn);
    }
    // The stored value is overwritten before saving, so the "0" read back must come from the
    // switch in memory, which the second case left off.
    UserSettings::Instance()->SetSetting("hideChatDialog", "");
    chat->SaveWindowSettings();
    EXPECT_EQ(UserSettings::Instance()->GetSetting("hideChatDialog"), "0");
    EXPECT_EQ(UserSettings::Instance()->GetSetting("hideMainDialog"), "1");
    EXPECT_EQ(UserSettings::Instance()->GetSetting("screenShotUseHotKey"), "1");
}

TEST_F(ScreenCaptureTest, ACaptureHidesWhatTheSwitchesSayAndTheEndShowsItAgain)
{
    struct Case
    {
        const char* name;
        const char* hideChat;
        const char* hideMain;
        const char* inScreen;
        bool chatShownWhileCapturing;
        std::vector<int> atStart;
        std::vector<int> atEnd;
    };
    // With the switch off the main bar is not even asked. With it on, the bar is asked first at
    // both ends: "1" leads to hide and later show, while "0" leaves it alone both times.
    const Case cases[] = {
        {"both off", "0", "0", "1", true, {}, {}},
        {"both on", "1", "1", "1", false, {BAR_CMD_IS_IN_SCREEN, BAR_CMD_HIDE},
         {BAR_CMD_IS_IN_SCREEN, BAR_CMD_SHOW}},
        {"main bar already away", "0", "1", "0", true, {BAR_CMD_IS_IN_SCREEN}, {BAR_CMD_IS_IN_SCREEN}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Store("hideChatDialog", c.hideChat);
        Store("hideMainDialog", c.hideMain);
        chat->GetScreenCapture().LoadOptions();
        mainBarInScreen = c.inScreen;
        log.updates.clear();
        // The counter runs on through the cases, so each one compares with its own starting value.
        const int before = captures;
        chat->GetScreenCapture().StartScreenShot();
        EXPECT_EQ(captures, before + 1);
        EXPECT_EQ(chatShownAtCapture, c.chatShownWhileCapturing);
        EXPECT_EQ(MainBarCommands(), c.atStart);

        // Without this the commands from the start would be counted among those at the end.
        log.updates.clear();
        chat->GetScreenCapture().OnScreenShotDone();
        // Holds for each case, including those where the window was never hidden.
        EXPECT_TRUE(chat->IsShown());
        EXPECT_EQ(MainBarCommands(), c.atEnd);
    }
}

TEST_F(ScreenCaptureTest, TheOptionsPopupOpensAtThePointWithTheSwitchesAndItsFirstRowCaptures)
{
    // The popup's pictures are read from the installation folder.
    wxSetWorkingDirectory(wxString::FromUTF8(TestFolders::ProgramFolder().c_str()));
    Store("hideChatDialog", "1");
    Store("hideMainDialog", "0");
    chat->GetScreenCapture().LoadOptions();
    // The popup does not exist until the options are first shown.
    EXPECT_EQ(chat->GetScreenCapture().GetOptionsPopup(), nullptr);
    // The chat window is the parent and deletes the button, so the test must not.
    auto* toggle =
        new BitmapToggleButton(chat, wxID_ANY, ThemeProvider::Instance()->GetBitmap(ThemeBitmap::CloseNormal));
    // The point is in screen coordinates, hence the window's own screen position plus the offset.
    chat->GetScreenCapture().ShowOptions(chat->GetScreenPosition() + wxPoint(40, 60), toggle);
    ScreenShotSettingWindow* popup = chat->GetScreenCapture().GetOptionsPopup();
    EXPECT_TRUE(popup->IsShown());
    EXPECT_EQ(popup->anchor, toggle);
    // Row 1 stands for hiding the chat window and row 2 for hiding the main bar, matching the "1"
    // and "0" stored above.
    EXPECT_TRUE(popup->IsChecked(1));
    EXPECT_FALSE(popup->IsChecked(2));
    Store("hideMainDialog", "1");
    // Loading the options again must also update a popup that is already open, not just the
    // switches.
    chat->GetScreenCapture().LoadOptions();
    EXPECT_TRUE(popup->IsChecked(2));
    EXPECT_EQ(popup->GetScreenPosition(), chat->GetScreenPosition() + wxPoint(40, 60));
    // (10, 10) lies in the first row, and releasing the mouse there starts the capture.
    popup->LeftReleased(wxPoint(10, 10));
    EXPECT_EQ(captures, 1);
}

TEST_F(ScreenCaptureTest, TheSendKeyModeReachesEveryConversation)
{
    Know(Buyer);
    Know(BuyerTwo);
    ASSERT_TRUE(chat->Conversations().InsertConversation(Buyer, false, true));
    // A second conversation is needed to show that the mode goes beyond the panel that received
    // the menu command.
    ASSERT_TRUE(chat->Conversations().InsertConversation(BuyerTwo, false, false));
    struct Case
    {
        int menuId;
        int mode;
        const char* tooltip;
    };
    for (const Case& c : {Case{10013, 0, "按Ctrl+Enter键发送消息，按Enter键换行"}, Case{10012, 1, "按Enter键发送消息，按Ctrl+Enter键换行"}})
    {
        const int menuId = c.menuId;
        const int mode = c.mode;
        wxCommandEvent menu(wxEVT_MENU, menuId);
        // Only the first buyer's panel gets the menu event.
        chat->Conversations().Panels().at(Buyer)->ProcessWindowEvent(menu);
        // Both panels are set to 9, a mode neither case uses, so a correct mode afterwards can
        // only come from ApplyEnterModeFlag.
        for (const char* jid : {Buyer, BuyerTwo})
            chat->Conversations().Panels().at(jid)->SetEnterMode(9, "");
        chat->ApplyEnterModeFlag();
        for (const char* jid : {Buyer, BuyerTwo})
        {
            EXPECT_EQ(chat->Conversations().Panels().at(jid)->GetEnterMode(), mode) << menuId << " " << jid;
            // The mode must also show on screen: the tooltip has to change along with the stored
            // value.
            EXPECT_TRUE(CaptureHasTooltip(chat->Conversations().Panels().at(jid), wxString::FromUTF8(c.tooltip))) << menuId << " " << jid;
        }
    }
}
