/*
 * Computes the login, captcha, address and friend-list replies from the data set and keeps no
 * state between calls. The account's cookie ties the two login steps together: a successful phone
 * login hands it out in Set-Cookie, and the seller login finds the account again by the Cookie
 * header. The phone login answers with plain JSON whose "status" tells success from refusal,
 * whereas the IM server's answers go out in the envelope with a code.
 */
#include "PlatformReplies.h"

#include "PhraseStore.h"

#include <map>

#include "CaptchaPicture.h"

namespace
{
using web::json::value;

const int CookieInvalid = 505;

value Text(const std::string& text)
{
    return value::string(text);
}

const char* const XmppAddress = "127.0.0.1";

// The retry count is a fixed 4, so it does not go down with repeated failures. CaptchaRequired
// starts from this object and overwrites the captcha flag.
value LoginRefused(const std::string& key, const std::string& message)
{
    value error = value::object();
    error["key"] = Text(key);
    error["message"] = Text(message);
    error["residue_retry_count"] = value::number(4);
    value reply = value::object();
    reply["status"] = value::number(0);
    reply["error_result"] = error;
    reply["login_need_captcha"] = value::boolean(false);
    return reply;
}

// An absent field and an empty one both come back as empty text.
std::string FormValue(const std::map<std::string, std::string>& form, const std::string& key)
{
    const auto found = form.find(key);
    return found == form.end() ? std::string() : found->second;
}
}

// The checks run in a fixed order and the first that fails decides the reply: unknown account,
// lock, captcha, password. So a wrong password sent without the required captcha is answered with
// the captcha request, not with the password error.
CannedReply PlatformReplies::PhoneLogin(const TestDataSet& data, const RecordedRequest& request,
                                        const std::string& captchaUrl)
{
    const auto form = RecordedRequest::DecodeForm(request.body);
    const TestAccount* account = data.FindByUserName(FormValue(form, "phone_number"));
    if (account == nullptr)
        return CannedReply::Json(LoginRefused("seller_not_exist", "该账户不存在"));
    if (account->locked)
        return CannedReply::Json(LoginRefused("locked", "账户已被锁定，请稍后再试"));
    const std::string captcha = FormValue(form, "captcha");
    // An account with an empty captcha text skips this check, whatever the form carries.
    if (!account->captcha.empty() && captcha != account->captcha)
        return CaptchaRequired(*account, captcha, captchaUrl);
    if (FormValue(form, "password") != account->password)
        return CannedReply::Json(LoginRefused("failed", "用户名或密码错误"));
    value reply = value::object();
    reply["status"] = value::number(1);
    reply["verification_phone"] = Text(account->userName);
    return CannedReply::Json(reply).WithHeader("Set-Cookie", account->cookie + "; Path=/; HttpOnly");
}

// A form without a captcha gets the key "failed" and a prompt for it, a wrong one gets
// "captcha_failed"; both carry the picture's address and keywords, so the client can show it
// again.
CannedReply PlatformReplies::CaptchaRequired(const TestAccount& account, const std::string& given,
                                             const std::string& captchaUrl)
{
    value reply = given.empty() ? LoginRefused("failed", "请输入验证码")
                                : LoginRefused("captcha_failed", "验证码错误");
    reply["error_result"]["captcha_url"] = Text(captchaUrl);
    reply["error_result"]["captcha_keywords"] = Text(account.captchaKeywords);
    reply["login_need_captcha"] = value::boolean(true);
    return CannedReply::Json(reply);
}

CannedReply PlatformReplies::Captcha()
{
    return CannedReply::Raw(200, CaptchaPicture::Png(), "image/png");
}

CannedReply PlatformReplies::SellerLogin(const TestDataSet& data, const RecordedRequest& request, int xmppPort)
{
    const TestAccount* account = data.FindByCookie(request.Header("Cookie"));
    if (account == nullptr)
        return CannedReply::Envelope(CookieInvalid, value::object(), "登录已失效");
    value login = value::object();
    login["idtype"] = value::number(account->idType);
    login["userjid"] = Text(account->jid);
    login["userpass"] = Text(account->xmppPassword);
    login["token"] = Text(account->token);
    login["im_token"] = Text(account->imToken);
    login["nickname"] = Text(account->nickName);
    login["tigasehost"] = Text("im.korvex.test");
    login["ip"] = Text("127.0.0.1");
    login["retryTimes"] = value::number(3);
    login["ips"] = value::array({Text(XmppAddress)});
    // The port goes out as text, so 5222 is sent as "5222".
    login["port"] = Text(std::to_string(xmppPort));
    login["foreignGroup"] = value::number(account->foreignGroup);
    // For an account without a seller id the field is left out, not sent empty.
    if (!account->sellerId.empty())
        login["foreignPersonal"] = Text(account->sellerId);
    login["systemtime"] = Text("2026-01-01 08:00:00");
    login["haslogin"] = value::boolean(account->loggedInElsewhere);
    login["isAdmin"] = value::boolean(account->admin);
    // The phrase sources: personal (owned by the seller id above), team and imported.
    login["typePersonal"] = Text(PhraseStore::PersonalType);
    login["typeGroup"] = Text(PhraseStore::TeamType);
    login["typeImport"] = Text(PhraseStore::ImportType);
    login["foreignImport"] = value::number(account->foreignGroup);
    login["team"] = Team(*account);
    return CannedReply::Envelope(200, login);
}

// Teams become groups and each group holds its members. Both lists start as arrays, so an account
// without teams yields an empty "subaccounts" array and not null.
web::json::value PlatformReplies::Team(const TestAccount& account)
{
    value shop = value::object();
    shop["userjid"] = Text(account.jid);
    shop["nickname"] = Text(account.nickName);
    value subaccounts = value::array();
    for (const TestTeam& team : account.teams)
    {
        value members = value::array();
        for (const TestTeamMember& member : team.members)
        {
            value seller = value::object();
            seller["姓名"] = Text(member.name);
            seller["部门"] = Text(member.department);
            seller["角色"] = Text(member.role);
            seller["userjid"] = Text(member.jid);
            seller["nickname"] = Text(member.nickName);
            // Assigning at index size() makes cpprest grow the array by one, so this appends; the
            // first member lands at index 0.
            members[members.size()] = seller;
        }
        value group = value::object();
        group["dept"] = Text(team.dept);
        group["serveType"] = Text(team.serveType);
        group["imsellers"] = members;
        subaccounts[subaccounts.size()] = group;
    }
    value result = value::object();
    result["qxshop"] = shop;
    result["subaccounts"] = subaccounts;
    return result;
}

CannedReply PlatformReplies::ServerIps()
{
    value ips = value::object();
    ips["retryTimes"] = value::number(3);
    ips["ips"] = value::array({Text(XmppAddress)});
    return CannedReply::Envelope(200, ips);
}

// The list is the same for whichever account asks, since no request is passed in.
CannedReply PlatformReplies::AllFriends(const TestDataSet& data)
{
    value friends = value::array();
    for (const TestContact& contact : data.contacts)
    {
        value entry = value::object();
        entry["friendJid"] = Text(contact.jid);
        entry["nickName"] = Text(contact.nickName);
        entry["groupType"] = value::number(contact.groupType);
        friends[friends.size()] = entry;
    }
    return CannedReply::Envelope(200, friends);
}
