/*
 * Checks a message box that serves both as a modal question, ended by one of its buttons, and as a
 * timed notice that hides by itself. The modal box withstands close requests and Escape, while a
 * notice hides on a close request. Messages shown on the box's web page are read back by running
 * scripts in it, which means pumping events until the page has loaded. Several cases show the same
 * box more than once, so its state has to survive being hidden.
 */
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/webview.h>

#include "Clicks.h"
#include "KeyPresses.h"
#include "DialogTestSupport.h"
#include "NativeWindowProbe.h"
#include "RoundedCornerButton.h"
#include "dialogs/HtmlText.h"
#include "dialogs/UserTipDialog.h"
#include "dialogs/WebPage.h"

namespace
{

class UserTipDialogTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        dialog = new UserTipDialog(nullptr);
    }

    void TearDown() override
    {
        dialog->Destroy();
        DialogTest::TearDown();
    }

    // A script's result on the box's page.
    wxString PageValue(const wxString& script)
    {
        wxString value;
        // A failing script is recorded without stopping the case. WaitForPageText comes through
        // here on every poll, so one failed script fails the case even if the text appears later.
        EXPECT_TRUE(dialog->GetMessagePage()->RunScript(script, &value)) << script;
        return value;
    }

    // The view loads a blank page of its own first: waits for the one showing `text`.
    void WaitForPageText(const wxString& text)
    {
        // The test for document.body covers a poll that comes before the page has a body: it then
        // yields an empty text instead of a script error.
        ASSERT_TRUE(PumpUntil([&] { return PageValue("document.body ? document.body.innerText : ''") == text; }))
            << text;
    }

    UserTipDialog* dialog = nullptr;
};

// The middle of a control, in the coordinates of the body it sits on.
int MiddleX(const wxRect& rect)
{
    // Integer division drops half a pixel, so a width of 81 gives 40; the comparison of two
    // middles therefore allows a difference of one.
    return rect.x + rect.width / 2;
}
} // namespace

TEST_F(UserTipDialogTest, TheFirstButtonAnswersOkAndTheSecondCancel)
{
    dialog->SetPlainMessage(wxString::FromUTF8("确定要退出IM吗？"));
    dialog->SetFirstButtonLabel(wxString::FromUTF8("确定"));
    dialog->SetSecondButtonLabel(wxString::FromUTF8("取消"));

    ClickButtonLater(dialog->m_firstButton);
    EXPECT_EQ(dialog->ShowModal(), wxID_OK);
    EXPECT_EQ(wxID_OK, 5100);
    EXPECT_FALSE(dialog->IsShown());

    ClickButtonLater(dialog->m_secondButton);
    EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
    EXPECT_EQ(wxID_CANCEL, 5101);
    // Each show brings the box to the front.
    EXPECT_EQ(Stacking().calls, (std::vector<wxString>{"front", "front"}));
}

TEST_F(UserTipDialogTest, CloseRequestsAndEscapeLeaveTheModalBoxOpenUntilAButtonEndsIt)
{
    dialog->SetPlainMessage(wxString::FromUTF8("该账号已在其他设备登陆，您被迫下线。"));
    dialog->SetFirstButtonLabel(wxString::FromUTF8("退出"));
    std::vector<bool> openAfter;
    dialog->CallAfter([&] {
        // Close returns false when the request was vetoed, so the negation records true for a box
        // that stayed open.
        openAfter.push_back(!dialog->Close());
        // What Alt+F4 makes the window manager send.
        NativeWindowProbe::SendWindowManagerClose(dialog);
        // Both are asked, because a box that was hidden but still modal would block the program
        // with nothing to click.
        openAfter.push_back(dialog->IsShown() && dialog->IsModal());
        wxKeyEvent escape(wxEVT_CHAR_HOOK);
        escape.m_keyCode = WXK_ESCAPE;
        escape.SetEventObject(dialog);
        dialog->ProcessWindowEvent(escape);
        openAfter.push_back(dialog->IsShown() && dialog->IsModal());
        // The refused requests leave the button as the way out; without this click ShowModal would
        // not return.
        ClickButtonLater(dialog->m_firstButton);
    });
    EXPECT_EQ(dialog->ShowModal(), wxID_OK);
    EXPECT_EQ(openAfter, (std::vector<bool>{true, true, true}));
}

// The quit and logout questions are this box: Enter answers with the first button, which has
// the focus or is the default; Escape still does nothing.
TEST_F(UserTipDialogTest, EnterPressesTheFirstButtonOfAQuestion)
{
    dialog->SetPlainMessage(wxString::FromUTF8("确定要退出IM吗？"));
    dialog->SetFirstButtonLabel(wxString::FromUTF8("确定"));
    dialog->SetSecondButtonLabel(wxString::FromUTF8("取消"));
    bool openAfterEscape = false;
    dialog->CallAfter([&] {
        PressKey(dialog, WXK_ESCAPE);
        openAfterEscape = dialog->IsModal();
        PressKey(dialog, WXK_RETURN);
        // If Enter did not end the box, this does, so that the case fails on the result below
        // instead of hanging in ShowModal.
        if (dialog->IsModal())
            dialog->EndModal(wxID_ABORT);
    });
    EXPECT_EQ(dialog->ShowModal(), wxID_OK);
    EXPECT_TRUE(openAfterEscape);
}

TEST_F(UserTipDialogTest, ALoneFirstButtonStaysInTheMiddleOfItsRowOnEveryShow)
{
    dialog->SetPlainMessage(wxString::FromUTF8("保存失败"));
    dialog->SetFirstButtonLabel(wxString::FromUTF8("确定"));
    std::vector<int> offsets;
    // Measured on ten shows of the same box, because a shift that adds up with each layout could
    // stay within the tolerance on the first one.
    for (int show = 1; show <= 10; ++show)
    {
        dialog->CallAfter([&] {
            const wxRect row(dialog->m_buttonRow->GetPosition(), dialog->m_buttonRow->GetSize());
            offsets.push_back(MiddleX(dialog->m_firstButton->GetRect()) - MiddleX(row));
            ClickButtonLater(dialog->m_firstButton);
        });
        ASSERT_EQ(dialog->ShowModal(), wxID_OK) << show;
    }
    ASSERT_EQ(offsets.size(), 10u);
    for (int offset : offsets)
        EXPECT_LE(std::abs(offset), 1);
}

TEST_F(UserTipDialogTest, AModalBoxWithoutButtonsGetsAConfirmButtonToEndIt)
{
    dialog->SetPlainMessage(wxString::FromUTF8("用户名和密码过期，请重新登录！"));
    wxString label;
    dialog->CallAfter([&] {
        // A hidden button leaves the label empty, so the comparison below checks both that the
        // button is shown and what it says.
        label = dialog->m_firstButton->IsShown() ? dialog->m_firstButton->GetLabelText() : wxString();
        ClickButtonLater(dialog->m_firstButton);
    });
    EXPECT_EQ(dialog->ShowModal(), wxID_OK);
    EXPECT_EQ(label, wxString::FromUTF8("确定"));
    EXPECT_FALSE(dialog->m_secondButton->IsShown());
}

TEST_F(UserTipDialogTest, ANoticeHidesAfterItsTimeAndShowsAgainWithANewMessage)
{
    dialog->SetMessage(wxString::FromUTF8("已复制"));
    dialog->ShowNotice(20);
    EXPECT_TRUE(dialog->IsShown());
    // ShowNotice returns at once and the box hides later on a timer, so events have to be pumped
    // for it to happen.
    ASSERT_TRUE(PumpUntil([&] { return !dialog->IsShown(); }));

    dialog->SetMessage(wxString::FromUTF8("已保存"));
    dialog->ShowNotice(20);
    EXPECT_TRUE(dialog->IsShown());
    // Loading the page may outlast the notice's time; the text is then read from the hidden box,
    // and the wait after this one ends at once.
    WaitForPageText(wxString::FromUTF8("已保存"));
    ASSERT_TRUE(PumpUntil([&] { return !dialog->IsShown(); }));
}

TEST_F(UserTipDialogTest, ACloseRequestHidesANoticeInsteadOfLeavingItWithoutAWayOut)
{
    dialog->SetPlainMessage(wxString::FromUTF8("已复制"));
    // The time is long enough that the timer cannot be what hides the box here.
    dialog->ShowNotice(60000);
    // False although the box hides: the close is vetoed and the box is hidden instead, so it
    // remains usable for the next notice.
    EXPECT_FALSE(dialog->Close());
    EXPECT_FALSE(dialog->IsShown());
    // A timer left running would later hide whatever the box shows by then.
    EXPECT_FALSE(dialog->m_hideTimer.IsRunning());
}

TEST_F(UserTipDialogTest, TheMessagePageWrapsTheTextAndShowsConvertedMarkupAsText)
{
    dialog->SetMessage(ConvertTextToHtml("<b>bold</b> & more"));
    dialog->SetFirstButtonLabel(wxString::FromUTF8("确定"));
    dialog->SetSecondButtonLabel(wxString::FromUTF8("取消"));
    dialog->Show();
    WaitForPageText(wxString::FromUTF8("<b>bold</b>\u00a0&\u00a0more"));
    const wxString style = PageValue("document.body.getAttribute('style')");
    EXPECT_NE(style.find("background:white"), wxString::npos) << style;
    EXPECT_NE(style.find("line-height:20px"), wxString::npos) << style;
    // No b element exists on the page, which shows that the tags were escaped and not interpreted.
    EXPECT_EQ(PageValue("String(document.getElementsByTagName('b').length)"), "0");
}

TEST_F(UserTipDialogTest, PressingOnTheBodyAndMovingDragsTheBox)
{
    dialog->SetPlainMessage(wxString::FromUTF8("确定要注销IM吗？"));
    dialog->SetFirstButtonLabel(wxString::FromUTF8("确定"));
    dialog->Show();
    const wxPoint start = dialog->GetPosition();
    // The points are in the body's own coordinates: from (40, 20) to (70, 45) is a shift of (30,
    // 25). The release repeats the last point and so adds no further movement.
    for (auto [type, at] : {std::pair<wxEventType, wxPoint>{wxEVT_LEFT_DOWN, {40, 20}},
                            {wxEVT_MOTION, {70, 45}},
                            {wxEVT_LEFT_UP, {70, 45}}})
    {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetEventObject(dialog->m_bodyPanel);
        event.m_leftDown = type != wxEVT_LEFT_UP;
        dialog->m_bodyPanel->ProcessWindowEvent(event);
    }
    EXPECT_EQ(dialog->GetPosition(), start + wxPoint(30, 25));
    // A capture kept after the release would go on sending mouse input to the box.
    EXPECT_FALSE(dialog->HasCapture());
}
