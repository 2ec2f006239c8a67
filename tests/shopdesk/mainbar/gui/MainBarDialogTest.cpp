/*
 * Tests the main bar through the bus: commands go in by Dispatch, and what the bar sends to the
 * chat, settings, tray and message centre modules is read from the log of the recording modules
 * that stand in for them. Its own state is read from the dialog that TheBar finds. The quit
 * question is modal and blocks the call that raises it, so its answer is queued beforehand with
 * AnswerBoxLater. An accepted quit is counted by QueuedExits when the pending events run, and the
 * bar itself outlives it.
 */
#include "MainBarHelpers.h"
#include "bus/ChatCommand.h"
#include "bus/MainBarCommand.h"

#include "Clicks.h"
#include "ImageButton.h"
#include "QueuedExits.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "app/AppDelegate.h"
#include "bus/AppExitEvent.h"
#include "bus/MessageCenterCommand.h"
#include "bus/SettingsCommand.h"
#include "bus/TrayCommand.h"
#include "mainbar/MainBarDialog.h"

#include <wx/bmpbuttn.h>
#include <wx/panel.h>

#include <gtk/gtk.h>

#include <vector>

namespace
{
// Walks the window tree depth first and adds a button before anything nested in it. The case below
// pairs buttons with expectations by index, so this order matters.
void CollectButtons(wxWindow* window, std::vector<ImageButton*>& buttons)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (auto* button = dynamic_cast<ImageButton*>(child))
            buttons.push_back(button);
        CollectButtons(child, buttons);
    }
}

// The current user belongs to a process-wide manager and outlasts the case, so the caller has to
// set it back to null at its end.
void SignIn(const wxString& jid, const wxString& nickName)
{
    auto user = std::make_shared<UserInfo>(jid);
    user->SetNickName(nickName);
    UserManager::Instance()->SetCurrentUser(user);
}

TEST_F(MainBarTest, EachButtonOpensItsWindowAndIsChecked)
{
    // A false result from Dispatch is accepted as long as the bar is registered afterwards.
    ASSERT_TRUE(Dispatch({UI_MAIN_BAR, UI_CMD_CREATE}) || MainUi::Instance()->IsRegistered(UI_MAIN_BAR));
    MainBarDialog* bar = TheBar();
    ASSERT_NE(nullptr, bar);
    std::vector<ImageButton*> buttons;
    CollectButtons(bar, buttons);
    ASSERT_EQ(3u, buttons.size());

    struct Case
    {
        // Pairs of module id and command, in the order the bar must send them.
        std::vector<std::pair<int, int>> sent;
        std::function<bool()> checked;
    };
    const Case cases[] = {
        {{{UI_CHAT_WINDOW, CHAT_CMD_SHOW}, {UI_TRAY_ICON, TRAY_CMD_STOP_BLINKING}}, [bar] { return bar->IsChatChecked(); }},
        {{{UI_SETTINGS, UI_CMD_CREATE}, {UI_SETTINGS, SETTINGS_CMD_SHOW}}, [bar] { return bar->IsSettingsChecked(); }},
        {{{UI_MESSAGE_CENTER, UI_CMD_CREATE}, {UI_MESSAGE_CENTER, MESSAGE_CENTRE_CMD_SHOW}}, [bar] { return bar->IsMessageCentreChecked(); }},
    };
    for (size_t index = 0; index < 3; ++index)
    {
        // Emptied before each click, so that the comparison covers this button's messages alone;
        // an extra or reordered message fails it.
        log.updates.clear();
        ClickButton(buttons[index]);
        EXPECT_EQ(cases[index].sent, log.updates) << "button " << index;
        EXPECT_TRUE(cases[index].checked()) << "button " << index;
    }

    // The clicks left all three buttons checked; a mark goes when the window reports that it
    // closed.
    Dispatch(BAR_CMD_CHAT_CLOSED);
    Dispatch(BAR_CMD_SETTINGS_CLOSED);
    Dispatch(BAR_CMD_MESSAGE_CENTRE_CLOSED);
    EXPECT_FALSE(bar->IsChatChecked() || bar->IsSettingsChecked() || bar->IsMessageCentreChecked());
    // Two marks are set again so that the logout has one to clear and one to keep.
    Dispatch(BAR_CMD_CHAT_OPENED);
    Dispatch(BAR_CMD_MESSAGE_CENTRE_OPENED);
    Dispatch({UI_MAIN_BAR, UI_CMD_LOGGED_OUT});
    EXPECT_FALSE(bar->IsChatChecked()) << "logout unchecks the chat button";
    EXPECT_TRUE(bar->IsMessageCentreChecked()) << "the message centre keeps its mark";
    EXPECT_FALSE(bar->IsShown());
}

TEST_F(MainBarTest, TheTitleIsTheUsersShortenedNameAndOnlyTheirChangesReachIt)
{
    // Fifteen characters, one too many for the title: it keeps the first seven and the last seven
    // with "..." between, so only the eighth is dropped.
    SignIn("demo@im.korvex.test", wxString::FromUTF8("一二三四五六七八九十甲乙丙丁戊"));
    Dispatch({UI_MAIN_BAR, UI_CMD_CREATE});
    MainBarDialog* bar = TheBar();
    ASSERT_NE(nullptr, bar);
    Dispatch({UI_MAIN_BAR, UI_CMD_LOGGED_IN});
    EXPECT_EQ(wxString::FromUTF8("一二三四五六七...九十甲乙丙丁戊"), bar->GetTitle());
    EXPECT_TRUE(bar->IsShown());

    // Fourteen characters, which the title shows whole. Changing the name on the user object does
    // not touch the title; it changes only once a command carries the user's own jid.
    UserManager::Instance()->GetCurrentUser()->SetNickName("Shop of Tess!!");
    UiParam other({UI_MAIN_BAR, UI_CMD_USER_CHANGED});
    other.AddParam("userjid", "buyer@im.korvex.test");
    MainUi::Instance()->Dispatch(&other);
    EXPECT_EQ(wxString::FromUTF8("一二三四五六七...九十甲乙丙丁戊"), bar->GetTitle()) << "another user's change";

    UiParam own({UI_MAIN_BAR, UI_CMD_USER_CHANGED});
    own.AddParam("userjid", "demo@im.korvex.test");
    MainUi::Instance()->Dispatch(&own);
    EXPECT_EQ("Shop of Tess!!", bar->GetTitle());
    UserManager::Instance()->SetCurrentUser(nullptr);
}

TEST_F(MainBarTest, ASecondCreateKeepsTheOneBar)
{
    Dispatch({UI_MAIN_BAR, UI_CMD_CREATE});
    MainBarDialog* first = TheBar();
    Dispatch({UI_MAIN_BAR, UI_CMD_CREATE});
    int bars = 0;
    // Each main bar among the top-level windows adds one, hidden ones included.
    for (wxWindow* window : wxTopLevelWindows)
        bars += dynamic_cast<MainBarDialog*>(window) != nullptr;
    EXPECT_EQ(1, bars);
    // TheBar looks at the application's top window, so this also shows that the second create did
    // not replace it there.
    EXPECT_EQ(first, TheBar());
    EXPECT_FALSE(first->IsShown()) << "created hidden";
}

TEST_F(MainBarTest, TheBarStaysAboveOtherWindowsWithoutATaskbarButton)
{
    Dispatch({UI_MAIN_BAR, UI_CMD_CREATE});
    MainBarDialog* bar = TheBar();
    ASSERT_NE(nullptr, bar);
    EXPECT_TRUE(bar->HasFlag(wxSTAY_ON_TOP));
    EXPECT_TRUE(gtk_window_get_skip_taskbar_hint(GTK_WINDOW(bar->GetHandle())));
    EXPECT_EQ(wxSize(318, 100), bar->GetSize());
}

// The caption takes the top 28 pixels with its buttons inside; the white row below holds the
// avatar with a margin above and below, all inside the bar's 100 pixels.
TEST_F(MainBarTest, TheCaptionIs28PixelsHighAndTheAvatarSitsInsideTheWhiteRow)
{
    Dispatch({UI_MAIN_BAR, UI_CMD_CREATE});
    MainBarDialog* bar = TheBar();
    ASSERT_NE(nullptr, bar);
    Dispatch(BAR_CMD_SHOW);
    wxPanel* row = MainPanelOf(bar);
    ASSERT_NE(nullptr, row);
    // The row sits at y 0 until the layout has run, which happens some time after the show
    // command.
    ASSERT_TRUE(PumpUntil([&] { return row->GetPosition().y > 0; }));
    EXPECT_EQ(wxRect(0, 28, 318, 72), row->GetRect());
    for (wxWindow* button : {static_cast<wxWindow*>(bar->GetMinimizeButton()), static_cast<wxWindow*>(bar->GetCloseButton())})
    {
        ASSERT_NE(nullptr, button);
        EXPECT_GE(button->GetRect().GetTop(), 0);
        // GetBottom names the last pixel row inside the rectangle, so a caption of 28 pixels ends
        // at 27.
        EXPECT_LE(button->GetRect().GetBottom(), 27);
    }
    wxWindow* avatar = nullptr;
    // The avatar has no type of its own to ask for here, so it is taken as the row's child that is
    // not an ImageButton.
    for (wxWindow* child : row->GetChildren())
        if (!dynamic_cast<ImageButton*>(child))
            avatar = child;
    ASSERT_NE(nullptr, avatar);
    EXPECT_GE(avatar->GetRect().GetTop(), 4);
    // With a row 72 high the last allowed pixel row is 72 - 1 - 4 = 67, which leaves rows 68 to 71
    // free, as many as above the avatar.
    EXPECT_LE(avatar->GetRect().GetBottom(), row->GetSize().y - 1 - 4);
}

// Alt+F4: the tray and the delegate keep windows that the bar would take along.
TEST_F(MainBarTest, ACloseRequestFromTheDesktopAsksTheQuitQuestionAndKeepsTheBar)
{
    Dispatch({UI_MAIN_BAR, UI_CMD_CREATE});
    MainBarDialog* bar = TheBar();
    ASSERT_NE(nullptr, bar);
    // A raw pointer could not tell whether the bar was deleted; the weak reference turns null.
    wxWeakRef<wxWindow> alive(bar);
    QueuedExits exits;
    // Cancel comes first because the counter runs on through both rounds: it must still be 0 after
    // the first and 1 after the second.
    for (int answer : {wxID_CANCEL, wxID_OK})
    {
        wxString question;
        AnswerBoxLater(answer, question);
        // The qualified call reaches the wxWidgets Close, which sends a close event; false lets
        // the handler veto it, and a veto makes Close return false.
        EXPECT_FALSE(bar->wxWindow::Close(false)) << "the request is turned down";
        EXPECT_EQ(wxString::FromUTF8("确定要退出IM吗？"), question);
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        EXPECT_EQ(answer == wxID_OK ? 1 : 0, exits.count);
        EXPECT_TRUE(alive) << "the bar ends with the program only";
        EXPECT_TRUE(MainUi::Instance()->IsRegistered(UI_MAIN_BAR));
    }
}

// The quit question, as the chat window and the engine make it.
TEST_F(MainBarTest, TheQuitQuestionWarnsOfARunningUploadAndAnswersCancelWithNothing)
{
    Dispatch({UI_MAIN_BAR, UI_CMD_CREATE});
    MainBarDialog* bar = TheBar();
    ASSERT_NE(nullptr, bar);
    QueuedExits exits;
    struct Case
    {
        // The recording module gives this as its answer when the bar asks the chat window about
        // uploads: "1" brings the warning, "0" the plain question.
        const char* upload;
        int answer;
        const char* question;
        bool exits;
    };
    const Case cases[] = {
        {"", wxID_CANCEL, "确定要退出IM吗？", false},
        {"0", wxID_CANCEL, "确定要退出IM吗？", false},
        {"1", wxID_CANCEL, "关闭后正在上传的文件将中断,确定要退出IM吗？", false},
        {"1", wxID_OK, "关闭后正在上传的文件将中断,确定要退出IM吗？", true},
    };
    for (const Case& c : cases)
    {
        uploadAnswer = c.upload;
        wxString question;
        AnswerBoxLater(c.answer, question);
        Dispatch(BAR_CMD_ASK_QUIT);
        EXPECT_EQ(wxString::FromUTF8(c.question), question);
        // An accepted quit is counted only while the pending events below run, so clearing here,
        // after the question, makes the count belong to this row alone.
        exits.count = 0;
        wxTheApp->ProcessPendingEvents();
        EXPECT_EQ(c.exits ? 1 : 0, exits.count) << c.question;
        EXPECT_TRUE(MainUi::Instance()->IsRegistered(UI_MAIN_BAR));
    }
}
} // namespace
