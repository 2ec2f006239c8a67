// The phone check done from the keyboard alone, with real key presses on a display of its own
// (the keyboard focus belongs to the whole display).
#include "../LoginWindowFixture.h"

#include <wx/hyperlink.h>
#include <wx/uiaction.h>

#include <vector>

#include "KeyPresses.h"

namespace
{
class PhoneVerifyKeys : public LoginWindowFixture
{
protected:
    // The window shown with its first picture, as the login shows it.
    void Open(PhoneVerifyDialog& phone)
    {
        phone.SetCookie("cookie=phone");
        phone.SetPhoneNumber("13800138000");
        phone.Show();
        phone.Raise();
        ASSERT_TRUE(PumpUntil([&] { return phone.IsActive() && !phone.GetCaptchaKeywords().empty(); }));
        ASSERT_TRUE(PumpUntil([&] { return phone.m_submitButton->IsEnabled(); }));
    }

    static wxString FocusName(PhoneVerifyDialog& phone)
    {
        wxWindow* focus = wxWindow::FindFocus();
        if (focus == phone.m_captcha)
            return "captcha";
        if (focus == phone.m_sendCodeButton)
            return "send";
        if (focus == phone.m_code)
            return "code";
        if (focus == phone.m_submitButton)
            return "submit";
        if (focus == phone.m_cancelButton)
            return "cancel";
        if (wxDynamicCast(focus, wxHyperlinkCtrl))
            return "link";
        return focus ? wxString(focus->GetClassInfo()->GetClassName()) : wxString("nothing");
    }
};
}

// Typing goes to the picture's field; Tab and Shift+Tab walk the controls as they read, each of
// them a real stop (no panel of mere texts between them).
TEST_F(PhoneVerifyKeys, TabWalksTheControlsInReadingOrder)
{
    PhoneVerifyDialog phone(nullptr, false);
    Open(phone);
    ASSERT_TRUE(FocusReaches(phone.m_captcha)) << "focus on " << FocusName(phone);
    wxUIActionSimulator().Text("x7k2");
    ASSERT_TRUE(PumpUntil([&] { return phone.m_captcha->GetValue() == "x7k2"; }));

    std::vector<wxString> forward;
    for (int step = 0; step < 6; ++step)
    {
        const wxWindow* before = wxWindow::FindFocus();
        PressRealKey(WXK_TAB);
        PumpUntil([before] { return wxWindow::FindFocus() != before; });
        forward.push_back(FocusName(phone));
    }
    EXPECT_EQ(forward, (std::vector<wxString>{"send", "code", "submit", "cancel", "link", "captcha"}));
    std::vector<wxString> backward;
    for (int step = 0; step < 2; ++step)
    {
        const wxWindow* before = wxWindow::FindFocus();
        PressRealKey(WXK_TAB, wxMOD_SHIFT);
        PumpUntil([before] { return wxWindow::FindFocus() != before; });
        backward.push_back(FocusName(phone));
    }
    EXPECT_EQ(backward, (std::vector<wxString>{"link", "cancel"}));
}

// "获取验证码" by space; the code's field takes the focus once the message is on its way, and
// Enter there sends the code: the platform's answer ends the window with OK.
TEST_F(PhoneVerifyKeys, SpaceAsksForTheCodeAndEnterSubmitsIt)
{
    PhoneVerifyDialog phone(nullptr, false);
    Open(phone);
    ASSERT_TRUE(FocusReaches(phone.m_captcha));
    wxUIActionSimulator().Text("x7k2");
    ASSERT_TRUE(PumpUntil([&] { return phone.m_captcha->GetValue() == "x7k2"; }));
    PressRealKey(WXK_TAB);
    ASSERT_TRUE(FocusReaches(phone.m_sendCodeButton));
    PressRealKey(WXK_SPACE);
    // The keys arrive through the event loop: it runs while the request is waited for.
    ASSERT_TRUE(PumpUntil([&] { return !platform.GetKorvexServer().GetRequestsTo("send_phone_code_for_im").empty(); }))
        << "no code asked for: " << phone.m_message->GetLabelText();
    EXPECT_EQ(platform.GetKorvexServer().GetRequestsTo("send_phone_code_for_im").front().Field("content"), "x7k2");
    ASSERT_TRUE(FocusReaches(phone.m_code)) << "focus on " << FocusName(phone);
    wxUIActionSimulator().Text("123456");
    ASSERT_TRUE(PumpUntil([&] { return phone.m_code->GetValue() == "123456"; }));
    // The sent code's answer asks for a fresh picture, and "提交" stays greyed until it is
    // drawn: a merchant presses Enter on the code once the button is usable again.
    ASSERT_TRUE(PumpUntil([&] { return phone.m_submitButton->IsEnabled(); }));
    PressRealKey(WXK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return phone.GetReturnCode() == wxID_OK; })) << phone.m_codeMessage->GetLabelText();
    const auto verify = platform.GetKorvexServer().WaitForRequest("auth_by_phone_number_for_im");
    ASSERT_TRUE(verify.has_value());
    EXPECT_EQ(verify->Field("phone_confirm_code"), "123456");
}

// Enter on a focused button presses that button, not the default one; Escape is "取消".
TEST_F(PhoneVerifyKeys, EnterPressesTheFocusedButtonAndEscapeCancels)
{
    PhoneVerifyDialog phone(nullptr, false);
    Open(phone);
    ASSERT_TRUE(FocusReaches(phone.m_captcha));
    PressRealKey(WXK_TAB);
    ASSERT_TRUE(FocusReaches(phone.m_sendCodeButton));
    PressRealKey(WXK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return phone.m_message->GetLabelText() == wxString::FromUTF8("请先输入图形验证码！"); }));
    EXPECT_EQ(phone.GetReturnCode(), 0) << "the default button was pressed";

    PressRealKey(WXK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return phone.GetReturnCode() == wxID_CANCEL; }));
    EXPECT_TRUE(platform.GetKorvexServer().GetRequestsTo("auth_by_phone_number_for_im").empty());
}
