#include "LoginWindowFixture.h"

using namespace std::chrono_literals;

namespace
{
class PhoneVerify : public LoginWindowFixture
{
protected:
    size_t Sent(const std::string& path)
    {
        size_t count = 0;
        for (const RecordedRequest& request : platform.GetKorvexServer().GetRequests())
            count += request.path == path ? 1 : 0;
        return count;
    }
};
}

TEST_F(PhoneVerify, EachStepReportsOnItsOwnLineAndTheWindowStays)
{
    PhoneVerifyDialog phone(nullptr, false);
    phone.SetCookie("cookie=phone");
    phone.SetPhoneNumber("13800138000");
    phone.SetCountdown(3, 5);
    phone.Show();
    // The first captcha request, made while the window is built, carries empty values.
    ASSERT_TRUE(PumpUntil([&] { return !phone.GetCaptchaKeywords().empty(); }));
    const auto first = platform.GetKorvexServer().WaitForRequest("image_captcha/generate");
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(first->HasField("captcha") && first->Field("captcha").empty());
    EXPECT_TRUE(first->HasField("captcha_keywords") && first->Field("captcha_keywords").empty());

    phone.SendCode();
    EXPECT_EQ(phone.m_message->GetLabelText(), wxString::FromUTF8("请先输入图形验证码！"));
    EXPECT_EQ(Sent("send_phone_code_for_im"), 0u);

    // The fresh picture asked for after the send is refused: the keywords left are the window's.
    platform.GetKorvexServer().Answer("image_captcha/generate", CannedReply::Raw(500, "", "text/plain"));
    phone.m_captcha->ChangeValue("x7k2");
    phone.SendCode();
    ASSERT_TRUE(PumpUntil([&] { return phone.GetCountdown() > 0; }));
    EXPECT_TRUE(phone.GetCaptchaKeywords().empty()) << "the sent picture's keywords are used up";
    EXPECT_EQ(phone.m_message->GetLabelText(), wxString::FromUTF8("验证码发送成功"));
    EXPECT_FALSE(phone.m_sendCodeButton->IsShown());
    // Pressed again during the countdown: nothing is sent.
    phone.SendCode();
    // The countdown runs down to 0 and the button comes back one tick later.
    ASSERT_TRUE(PumpUntil([&] { return phone.m_sendCodeButton->IsShown(); }));
    EXPECT_EQ(phone.GetCountdown(), -1);
    EXPECT_EQ(Sent("send_phone_code_for_im"), 1u);

    phone.m_code->ChangeValue("12345");
    wxFocusEvent left(wxEVT_KILL_FOCUS, phone.m_code->GetId());
    phone.m_code->ProcessWindowEvent(left);
    EXPECT_EQ(phone.m_codeMessage->GetLabelText(), wxString::FromUTF8("格式错误!"));
    // The form is not checked before the code is sent; the platform refuses it.
    phone.Verify();
    ASSERT_TRUE(PumpUntil([&] { return phone.m_codeMessage->GetLabelText() == wxString::FromUTF8("验证码错误!"); }));
    EXPECT_TRUE(phone.IsShown());
    const auto verify = platform.GetKorvexServer().WaitForRequest("auth_by_phone_number_for_im");
    ASSERT_TRUE(verify.has_value());
    EXPECT_EQ(verify->Header("Cookie"), "cookie=phone");
    EXPECT_EQ(verify->Field("phone_number"), "13800138000");
    EXPECT_EQ(verify->Field("phone_confirm_code"), "12345");
}

TEST_F(PhoneVerify, AnswersThatArriveAfterTheWindowClosedAreDropped)
{
    {
        PhoneVerifyDialog phone(nullptr, false);
        phone.SetCookie("cookie=phone");
    }
    // The captcha request of the closed window comes back with nobody to take it.
    ASSERT_TRUE(PumpUntil([this] { return Sent("image_captcha/generate") == 1; }));
    int rounds = 0;
    EXPECT_TRUE(PumpUntil([&rounds] { return ++rounds > 50; }));
}
