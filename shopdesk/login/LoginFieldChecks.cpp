/*
 * Turns field contents into verdicts and texts, keeping no state between calls. A login attempt
 * enters through BeforeLogin, which asks MissingField first and looks at the configuration only
 * when the form is complete. MissingField reuses the single-field checks, so their texts stay the
 * same wherever they are shown.
 */
#include "login/LoginFieldChecks.h"

#include "ClientConfig.h"
#include "KeyStore.h"

namespace
{
constexpr size_t MobileNumberLength = 11;
constexpr size_t PhoneCodeLength = 6;

// Accepts the characters 0 to 9 only, not other Unicode digits. Empty text is not a number,
// although the loop finds nothing wrong with it.
bool IsAllDigits(const wxString& text)
{
    for (const wxUniChar character : text)
        if (character < '0' || character > '9')
            return false;
    return !text.empty();
}
} // namespace

LoginFieldChecks::Verdict LoginFieldChecks::Account(const wxString& account)
{
    if (account.empty())
        return {false, wxString::FromUTF8("请填写账号名或手机号")};
    // "12345" is valid but carries the warning. Eleven digits, or a name with a letter such as
    // "shop1", give no message.
    if (IsAllDigits(account) && account.length() != MobileNumberLength)
        return {true, wxString::FromUTF8("手机号格式错误")};
    return {true, wxString()};
}

LoginFieldChecks::Verdict LoginFieldChecks::Password(const wxString& password)
{
    if (password.empty())
        return {false, wxString::FromUTF8("请填写密码")};
    return {true, wxString()};
}

LoginFieldChecks::Verdict LoginFieldChecks::Captcha(const wxString& captcha)
{
    if (captcha.empty())
        return {false, wxString::FromUTF8("请输入验证码")};
    return {true, wxString()};
}

wxString LoginFieldChecks::BeforeLogin(const LoginFields& fields)
{
    const wxString missing = MissingField(fields);
    return missing.empty() ? BrokenConfiguration() : missing;
}

wxString LoginFieldChecks::MissingField(const LoginFields& fields)
{
    const bool accountValid = Account(fields.account).valid;
    const bool passwordValid = Password(fields.password).valid;
    // With both fields empty one text names both; the tests below would mention the account alone.
    if (!accountValid && !passwordValid)
        return wxString::FromUTF8("请填写账号和密码");
    if (!accountValid)
        return Account(fields.account).message;
    if (!passwordValid)
        return Password(fields.password).message;
    // The captcha counts only while its row is shown, and it comes last, so a missing account or
    // password is reported before it.
    if (fields.captchaShown && !Captcha(fields.captcha).valid)
        return Captcha(fields.captcha).message;
    return wxString();
}

wxString LoginFieldChecks::BrokenConfiguration()
{
    // Only this overload reads the shared instances. The other one decides from its arguments
    // alone.
    return BrokenConfiguration(ClientConfig::Instance()->IsLoaded(), KeyStore::Instance());
}

wxString LoginFieldChecks::BrokenConfiguration(bool serversLoaded, const KeyStore& keys)
{
    // Without these files every request fails as if the network did; the merchant (or whoever
    // installs the program) must learn which file to mend instead.
    if (!serversLoaded)
        return wxString::FromUTF8("配置文件“im.cfg”缺失或已损坏，无法连接服务器");
    if (!keys.IsValid())
        return wxString::FromUTF8("配置文件“keys.cfg”缺失或已损坏，无法登录");
    return wxString();
}

wxString LoginFieldChecks::PasswordToSend(wxString password)
{
    // Trim changes the string in place, so the parameter is taken by value and the caller's text
    // stays as typed.
    return password.Trim(true);
}

bool LoginFieldChecks::IsPhoneCodeForm(const wxString& code)
{
    // "012345" passes; "12345" is too short and "12a456" has a letter.
    return code.length() == PhoneCodeLength && IsAllDigits(code);
}

LoginFieldChecks::Verdict LoginFieldChecks::PhoneCode(const wxString& code)
{
    if (!IsPhoneCodeForm(code))
        return {false, wxString::FromUTF8("格式错误!")};
    return {true, wxString()};
}

LoginFieldChecks::Verdict LoginFieldChecks::BeforeSendingPhoneCode(const wxString& captcha,
                                                                   const wxString& captchaKeywords)
{
    if (captcha.empty())
        return {false, wxString::FromUTF8("请先输入图形验证码！")};
    if (captchaKeywords.empty())
        return {true, wxString::FromUTF8("图形验证码错误！")};
    return {true, wxString()};
}
