/*
 * Runs the LoginFieldChecks functions directly, without a window, over tables of inputs and
 * expected answers. A Verdict gives two separate answers, whether the value may be sent and what
 * to show, so a row can be valid and still carry a message; an empty expected message means there
 * is nothing to show. The values streamed after a comparison name the failing row, since the loops
 * carry on after a failure. The last test needs a usable "keys.cfg" in the working folder and
 * writes a damaged one beside it.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "KeyStore.h"
#include "login/LoginFieldChecks.h"

namespace
{
} // namespace

TEST(LoginFieldChecksTest, ALoginAttemptNamesTheFirstMissingField)
{
    struct Case
    {
        const char* account;
        const char* password;
        bool captchaShown;
        const char* captcha;
        const char* message;
    };
    // Account and password missing together have a message of their own; otherwise the first gap
    // in the order account, password, captcha is named. {"demo", "", true, ""} lacks password and
    // captcha and gets the password message. Three blanks count as an account, and an empty
    // captcha matters only while captchaShown is true.
    const Case cases[] = {
        {"", "", false, "", "请填写账号和密码"},
        {"", "secret", false, "", "请填写账号名或手机号"},
        {"demo", "", false, "", "请填写密码"},
        {"demo", "", true, "", "请填写密码"},
        {"demo", "secret", true, "", "请输入验证码"},
        {"   ", "", false, "", "请填写密码"},
        // A warned account still logs in: the digits only change the focus-loss message.
        {"12345", "secret", false, "", ""},
        {"demo", "secret", false, "", ""},
        {"demo", "secret", true, "x7k2", ""},
    };
    for (const Case& check : cases)
    {
        const LoginFieldChecks::LoginFields fields{wxString::FromUTF8(check.account), wxString::FromUTF8(check.password), check.captchaShown,
                                                   wxString::FromUTF8(check.captcha)};
        EXPECT_EQ(LoginFieldChecks::MissingField(fields), wxString::FromUTF8(check.message))
            << check.account << "/" << check.password << "/" << check.captchaShown << "/" << check.captcha;
    }
}

TEST(LoginFieldChecksTest, EachFieldAnswersWhetherItMayBeSentAndWhatTheRowSays)
{
    using Check = LoginFieldChecks::Verdict (*)(const wxString&);
    struct Case
    {
        Check check;
        const char* value;
        bool valid;
        const char* message;
    };
    // Only ASCII digits count as digits: "12345" draws the account warning and full-width "１２３４５"
    // does not, while full-width "１２３４５６" is refused as a phone code despite its six characters. A
    // phone code needs exactly six digits, so five, seven or a letter among them fail.
    const Case cases[] = {
        // Only all-digit accounts of another length than a mobile number are warned about; the
        // account stays valid.
        {LoginFieldChecks::Account, "12345", true, "手机号格式错误"},
        {LoginFieldChecks::Account, "123456789012", true, "手机号格式错误"},
        {LoginFieldChecks::Account, "13800138000", true, ""},
        {LoginFieldChecks::Account, "shop12345", true, ""},
        {LoginFieldChecks::Account, "１２３４５", true, ""},
        {LoginFieldChecks::Account, "", false, "请填写账号名或手机号"},
        {LoginFieldChecks::Password, "", false, "请填写密码"},
        {LoginFieldChecks::Password, " ", true, ""},
        {LoginFieldChecks::Captcha, "", false, "请输入验证码"},
        {LoginFieldChecks::Captcha, "x7k2", true, ""},
        {LoginFieldChecks::PhoneCode, "123456", true, ""},
        {LoginFieldChecks::PhoneCode, "12345", false, "格式错误!"},
        {LoginFieldChecks::PhoneCode, "12a456", false, "格式错误!"},
        {LoginFieldChecks::PhoneCode, "1234567", false, "格式错误!"},
        {LoginFieldChecks::PhoneCode, "１２３４５６", false, "格式错误!"},
        {LoginFieldChecks::PhoneCode, "", false, "格式错误!"},
    };
    for (const Case& c : cases)
    {
        const LoginFieldChecks::Verdict verdict = c.check(wxString::FromUTF8(c.value));
        EXPECT_EQ(verdict.valid, c.valid) << c.value;
        EXPECT_EQ(verdict.message, wxString::FromUTF8(c.message)) << c.value;
    }
}

TEST(LoginFieldChecksTest, OnlyTrailingBlanksLeaveThePassword)
{
    // The tab goes with the blanks around it, while the leading blank and the inner one belong to
    // the password. Blanks alone leave an empty string.
    EXPECT_EQ(LoginFieldChecks::PasswordToSend(" se cret \t "), " se cret");
    EXPECT_EQ(LoginFieldChecks::PasswordToSend("   "), "");
}

// A missing picture captcha stops the request; missing keywords only warn, and the platform
// refuses the code request itself.
TEST(LoginFieldChecksTest, AnSmsCodeIsAskedForOnlyWithThePictureCaptchaTyped)
{
    struct Case
    {
        const char* captcha;
        const char* keywords;
        bool sent;
        const char* message;
    };
    // The first two rows differ only in their keywords: an empty captcha is answered first,
    // whatever the keywords are. In the third row the verdict is valid and has a message as well.
    const Case cases[] = {
        {"", "kw-1", false, "请先输入图形验证码！"},
        {"", "", false, "请先输入图形验证码！"},
        {"x7k2", "", true, "图形验证码错误！"},
        {"x7k2", "kw-1", true, ""},
    };
    for (const Case& c : cases)
    {
        const LoginFieldChecks::Verdict verdict = LoginFieldChecks::BeforeSendingPhoneCode(c.captcha, c.keywords);
        EXPECT_EQ(verdict.valid, c.sent) << c.captcha << "/" << c.keywords;
        EXPECT_EQ(verdict.message, wxString::FromUTF8(c.message)) << c.captcha << "/" << c.keywords;
    }
}

// Without "im.cfg" or "keys.cfg" every request failed as if the network had: the login names
// the file to mend, the servers' first.
TEST(LoginFieldChecksTest, ABrokenConfigurationFileIsNamed)
{
    // The temporary stream is closed at the end of this statement, so the cut-off JSON is on disk
    // before a KeyStore reads it.
    std::ofstream("broken-keys.cfg") << "{\"textKey\": ";
    const KeyStore usable("keys.cfg");
    ASSERT_TRUE(usable.IsValid()) << usable.GetError();
    const KeyStore broken("broken-keys.cfg");
    const KeyStore missing("no-such-keys.cfg");
    const wxString servers = wxString::FromUTF8("配置文件“im.cfg”缺失或已损坏，无法连接服务器");
    const wxString keys = wxString::FromUTF8("配置文件“keys.cfg”缺失或已损坏，无法登录");
    struct Case
    {
        bool serversLoaded;
        // A reference, so the three stores must outlive the table.
        const KeyStore& keys;
        wxString named;
    };
    // A damaged and a missing key file get the same text. The last row has both faults and names
    // only the servers' file.
    const Case cases[] = {
        {true, usable, wxString()},
        {false, usable, servers},
        {true, broken, keys},
        {true, missing, keys},
        {false, broken, servers},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoginFieldChecks::BrokenConfiguration(c.serversLoaded, c.keys), c.named)
            << c.serversLoaded << " " << c.keys.GetError();
}
