/*
 * Runs a UserTipTitleDialog through modal answers, the modeless reconnect states, the splitting of
 * list text and the placing of the reconnect tip. A subclass notes the button and message text
 * after each dot tick, so a test pumps events until enough ticks exist and then compares them by
 * index. The fixture gives each test a fresh dialog; the reconnect tests first make it modeless
 * with short timer periods, then call the Show methods. Modal tests queue their click before
 * ShowModal, which returns only when the box has ended.
 */
#include <wx/bmpbuttn.h>
#include <wx/display.h>
#include <wx/stattext.h>

#include "Clicks.h"
#include "DialogTestSupport.h"
#include "RoundedCornerButton.h"
#include "VHeightListBox.h"
#include "dialogs/UserTipTitleDialog.h"

namespace
{

// Records what every tick of the dot timer left on the button and the message.
class RecordingTitleDialog : public UserTipTitleDialog
{
public:
    using UserTipTitleDialog::UserTipTitleDialog;

    // The two labels as one tick left them; the entry at index i belongs to tick i + 1 since the
    // last clear.
    struct Tick
    {
        wxString button;
        wxString message;
    };
    std::vector<Tick> ticks;

    void ClickClose() { ProcessClose(); }

protected:
    void OnTimer(wxTimerEvent& event) override
    {
        // The base handler runs first, so that the entry holds the text this tick produced and not
        // the one before it.
        UserTipTitleDialog::OnTimer(event);
        // Only dot ticks may add an entry: one from another timer would shift the index that the
        // tests turn into a number of dots.
        if (&event.GetTimer() == &m_dotTimer)
            ticks.push_back({m_firstButton->GetLabelText(), m_plainText->GetLabelText()});
    }
};

class UserTipTitleDialogTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        dialog = new RecordingTitleDialog(nullptr);
    }

    void TearDown() override
    {
        // Destroy, not delete: wx puts off deleting a top-level window until its pending events
        // are handled.
        dialog->Destroy();
        DialogTest::TearDown();
    }

    // The reconnect notice as the application keeps it, its timers in milliseconds.
    void MakeReconnectTip()
    {
        dialog->m_modal = false;
        dialog->SetTimerPeriods(5, 30);
    }

    // Runs the dot timer until `count` ticks were recorded, then stops it.
    void RunDots(size_t count)
    {
        // Several ticks may be handled before the condition is looked at again, hence >=; callers
        // read only the first `count` entries.
        ASSERT_TRUE(PumpUntil([&] { return dialog->ticks.size() >= count; }));
        // With the timer stopped, `ticks` stays still while a test compares it, and clearing it
        // afterwards cannot race with a late tick.
        dialog->m_dotTimer.Stop();
    }

    RecordingTitleDialog* dialog = nullptr;
};

wxString Dots(int count)
{
    // wxString takes the character first and the count second, the reverse of std::string; Dots(3)
    // is "...".
    return wxString('.', count);
}
} // namespace

TEST_F(UserTipTitleDialogTest, AModalRunAnswersByButtonOrCaptionClose)
{
    dialog->SetTitle(wxString::FromUTF8("版本需要升级，请更新使用~"));
    dialog->m_showCloseButton = true;
    dialog->m_topMost = false;
    dialog->m_firstButton->Show();
    dialog->m_firstButton->SetLabelText(wxString::FromUTF8("下载并更新"));
    dialog->m_secondButton->Show();
    dialog->m_secondButton->SetLabelText(wxString::FromUTF8("暂不更新"));

    // The click has to be arranged before ShowModal, which blocks until something ends the box.
    ClickButtonLater(dialog->m_firstButton);
    EXPECT_EQ(dialog->ShowModal(), wxID_OK);
    ClickButtonLater(dialog->m_secondButton);
    EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
    // Runs inside the loop of the ShowModal below, so the box is already up when it is asked to
    // close.
    dialog->CallAfter([&] {
        // A close request of the window manager is consumed; the caption's button ends it.
        EXPECT_FALSE(dialog->Close());
        ASSERT_NE(dialog->GetCloseButton(), nullptr);
        wxCommandEvent click(wxEVT_BUTTON, dialog->GetCloseButton()->GetId());
        // An event made by hand carries no sender, so it is set here for handlers that ask for the
        // event's object.
        click.SetEventObject(dialog->GetCloseButton());
        dialog->GetCloseButton()->ProcessWindowEvent(click);
    });
    EXPECT_EQ(dialog->ShowModal(), wxID_CLOSE);
    // Pins the number behind the name, so a wx that numbered its ids differently would fail here.
    EXPECT_EQ(wxID_CLOSE, 5001);
    // Not kept on top when asked so; brought to the front on every show.
    EXPECT_EQ(Stacking().calls, (std::vector<wxString>{"front", "front", "front"}));
}

TEST_F(UserTipTitleDialogTest, ReconnectNowSwitchesToTheReconnectingLookAndTheDotsRunOnTheButton)
{
    MakeReconnectTip();
    dialog->ShowConnectionLost();
    EXPECT_EQ(dialog->GetTitle(), wxString::FromUTF8("断线提示"));
    EXPECT_EQ(Stacking().calls, (std::vector<wxString>{"front", "topmost"}));
    EXPECT_TRUE(dialog->GetWindowStyleFlag() & wxSTAY_ON_TOP);
    // Seven ticks are one more than the longest row of six dots, so the last one shows the count
    // starting over.
    RunDots(7);
    const wxString lost = wxString::FromUTF8("糟糕，您的IM掉线了，我们正在尝试为您重连");
    for (int i = 0; i < 7; ++i)
    {
        // Index 0 expects one dot, index 5 six dots, and index 6 one dot again.
        EXPECT_EQ(dialog->ticks[i].message, lost + Dots(i < 6 ? i + 1 : 1)) << i;
        EXPECT_EQ(dialog->ticks[i].button, wxString::FromUTF8("立即重连")) << i;
    }

    dialog->ticks.clear();
    // Without this the second run would go on from the dots the first one left, and its first tick
    // would not show a single dot. The timer is still stopped here; the click starts it again.
    dialog->m_dots.clear();
    ClickButton(dialog->m_firstButton);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->GetTitle(), wxString::FromUTF8("断线提示"));
    EXPECT_EQ(dialog->m_firstButton->GetLabelText(), wxString::FromUTF8("重连中"));
    // The message now ends in fixed dots of its own, which the ticks below must leave alone while
    // the button's text grows.
    EXPECT_EQ(dialog->m_plainText->GetLabelText(), wxString::FromUTF8("糟糕，您的IM掉线了，我们正在尝试为您重连……"));
    RunDots(7);
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ(dialog->ticks[i].button, wxString::FromUTF8("重连中") + Dots(i < 6 ? i + 1 : 1)) << i;
        EXPECT_EQ(dialog->ticks[i].message, wxString::FromUTF8("糟糕，您的IM掉线了，我们正在尝试为您重连……")) << i;
    }
}

TEST_F(UserTipTitleDialogTest, TheFourConnectionStatesFollowEachOther)
{
    MakeReconnectTip();
    struct Shown
    {
        wxString title;
        wxString button;
        wxString message;
        bool dots;
    };
    // Copies the state at the moment of the call. The test takes it straight after each change,
    // before pumping events itself, so the texts are expected without any running dots.
    auto shown = [&] {
        return Shown{dialog->GetTitle(), dialog->m_firstButton->GetLabelText(), dialog->m_plainText->GetLabelText(),
                     dialog->m_dotTimer.IsRunning()};
    };
    auto expect = [&](const Shown& state, const char* title, const char* button, const char* message, bool dots) {
        EXPECT_EQ(state.title, wxString::FromUTF8(title));
        EXPECT_EQ(state.button, wxString::FromUTF8(button));
        EXPECT_EQ(state.message, wxString::FromUTF8(message));
        EXPECT_EQ(state.dots, dots) << title;
    };

    dialog->ShowConnectionLost();
    expect(shown(), "断线提示", "立即重连", "糟糕，您的IM掉线了，我们正在尝试为您重连", true);
    dialog->ShowStillReconnecting();
    expect(shown(), "重连失败", "重连中", "您的IM重连失败，请检查网络后重试！", true);
    // The status keeps the button's bare text, without dots.
    EXPECT_EQ(dialog->m_status, wxString::FromUTF8("重连中"));
    dialog->ShowReconnected(true);
    expect(shown(), "重连成功", "关闭", "您的IM已经重连成功！", false);
    EXPECT_TRUE(dialog->IsShown());
    // Nothing is clicked here: after a success the tip has to hide by itself.
    ASSERT_TRUE(PumpUntil([&] { return !dialog->IsShown(); }));
    // Starts from the hidden tip, so this also shows that a new state brings it back.
    dialog->ShowReconnectFailed();
    expect(shown(), "重连失败", "再次重连", "您的IM重连失败，请检查网络后重试！", false);
    EXPECT_TRUE(dialog->IsShown());

    // "Reconnect again" changes nothing; the tip stays.
    ClickButton(dialog->m_firstButton);
    expect(shown(), "重连失败", "再次重连", "您的IM重连失败，请检查网络后重试！", false);
    EXPECT_TRUE(dialog->IsShown());
}

TEST_F(UserTipTitleDialogTest, AModelessTipHidesOnCloseRequestsAndOnItsCloseLabel)
{
    MakeReconnectTip();
    dialog->ShowReconnectFailed();
    // Close returns false because the close event is vetoed, yet the tip is hidden: the window
    // lives on and can be shown again below.
    EXPECT_FALSE(dialog->Close());
    EXPECT_FALSE(dialog->IsShown());

    dialog->ShowConnectionLost();
    dialog->ClickClose();
    EXPECT_FALSE(dialog->IsShown());

    dialog->ShowReconnected(true);
    // A successful reconnect would hide the tip in time anyway, so the check follows straight
    // after the click.
    ClickButton(dialog->m_firstButton);
    EXPECT_FALSE(dialog->IsShown());
}

TEST_F(UserTipTitleDialogTest, ListLinesSplitAtTheSeparatorUnlessABackslashEscapesIt)
{
    // In the third text the C++ literal holds a backslash and then a line break, so the break does
    // not split. A separator at the end adds an empty row (4, not 3), and two in a row keep the
    // empty one between them.
    const struct
    {
        const char* text;
        unsigned rows;
    } cases[] = {
        {"本次优化：\n修复了消息重复\n提升了登录速度", 3},
        {"本次优化：\n修复了消息重复\n提升了登录速度\n", 4},
        {"本次优化：\\\n同一行", 1},
        {"a\n\nb", 3},
        {"", 0},
    };
    for (const auto& c : cases)
    {
        // Each call replaces the former rows; if they added up, the second case would count 7
        // instead of 4.
        dialog->SetListItems(wxString::FromUTF8(c.text), '\n');
        EXPECT_EQ(dialog->m_list->GetCount(), c.rows) << c.text;
    }
    dialog->SetListItems(wxString::FromUTF8("本次优化：\\\n同一行"), '\n');
    // The escaping backslash is dropped and the line break stays in the row's text.
    EXPECT_EQ(dialog->m_list->GetItemText(0), wxString::FromUTF8("本次优化：\n同一行"));
}

TEST_F(UserTipTitleDialogTest, AModalBoxWithoutButtonsOrCloseButtonGetsAConfirmButton)
{
    dialog->m_topMost = false;
    wxString label;
    // The label is read from inside the modal loop, when the box has settled its buttons. The
    // click is only queued there, and it ends the run after `label` is filled.
    dialog->CallAfter([&] {
        label = dialog->m_firstButton->GetLabelText();
        ClickButtonLater(dialog->m_firstButton);
    });
    EXPECT_EQ(dialog->ShowModal(), wxID_OK);
    EXPECT_EQ(label, wxString::FromUTF8("确定"));
}

TEST_F(UserTipTitleDialogTest, TheReconnectTipSitsInTheCornerOfTheWorkArea)
{
    UserTipTitleDialog* tip = UserTipTitleDialog::CreateReconnectTip(nullptr);
    const wxRect area = wxDisplay(0u).GetClientArea();
    const wxRect rect(tip->GetPosition(), tip->GetSize());
    EXPECT_EQ(rect.GetSize(), wxSize(360, 200));
    // GetRight is the last column inside a rectangle. In an area 1280 wide it is 1279, so the tip
    // ends at 1277 and starts at 1277 - 360 + 1 = 918, the x most cases of the next test expect.
    EXPECT_EQ(rect.GetRight(), area.GetRight() - 2);
    EXPECT_EQ(rect.GetBottom(), area.GetBottom() - 2);
    EXPECT_FALSE(tip->IsMovable());
    EXPECT_FALSE(tip->m_modal);
    tip->Destroy();
}

// The tray icon's menu is the way out during an outage: the notice never covers the icon, and
// keeps its corner when the icon is elsewhere.
TEST_F(UserTipTitleDialogTest, TheReconnectTipKeepsOffTheTrayIcon)
{
    // Has to match the size of the real tip, which the test above checks; the overlap and
    // containment checks below build on it.
    const wxSize tip(360, 200);
    const wxRect screen(0, 0, 1280, 800);
    struct Case
    {
        const char* tray;
        wxRect area;
        std::optional<wxRect> icon;
        wxPoint origin;
    };
    // The free corner is 1280 - 360 - 2 = 918 by 800 - 200 - 2 = 598. An icon at y 776 lifts the
    // tip to 776 - 200 - 2 = 574. In the area 300 high the corner is at y 98, and standing above
    // an icon at y 120 would need y -82, so the tip moves left instead, to 1200 - 360 - 2 = 838.
    const Case cases[] = {
        {"none", screen, std::nullopt, wxPoint(918, 598)},
        {"bottom right, over the work area", screen, wxRect(1254, 776, 24, 24), wxPoint(918, 574)},
        {"bottom right, outside a work area above it", wxRect(0, 0, 1280, 776), wxRect(1254, 776, 24, 24),
         wxPoint(918, 574)},
        {"top right", screen, wxRect(1254, 0, 24, 24), wxPoint(918, 598)},
        {"bottom left", screen, wxRect(0, 776, 24, 24), wxPoint(918, 598)},
        {"the corner of a screen too short to stand above it", wxRect(0, 0, 1280, 300), wxRect(1200, 120, 24, 24),
         wxPoint(838, 98)},
        {"a right column as high as the screen", wxRect(0, 0, 1280, 300), wxRect(1200, 0, 80, 300),
         wxPoint(838, 98)},
    };
    for (const Case& c : cases)
    {
        const wxPoint origin = UserTipTitleDialog::ReconnectTipOrigin(c.area, c.icon);
        EXPECT_EQ(origin, c.origin) << c.tray << ": " << origin.x << "," << origin.y;
        // Checked apart from the exact origin, so a wrong expectation in the table that covers the
        // icon fails as well.
        if (c.icon)
            EXPECT_FALSE(wxRect(origin, tip).Intersects(*c.icon)) << c.tray;
        EXPECT_TRUE(c.area.Contains(wxRect(origin, tip))) << c.tray;
    }
}
