#include "PlatformReplies.h"

namespace
{
using web::json::value;

const int CookieInvalid = 505;

value Text(const std::string& text)
{
    return value::string(text);
}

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

std::string XmppAddress(int xmppPort)
{
    return "127.0.0.1:" + std::to_string(xmppPort);
}
}

CannedReply PlatformReplies::PhoneLogin(const TestDataSet& data, const RecordedRequest& request)
{
    const auto form = RecordedRequest::DecodeForm(request.body);
    const auto userName = form.find("phone_number");
    const auto password = form.find("password");
    const TestAccount* account = userName == form.end() ? nullptr : data.FindByUserName(userName->second);
    if (account == nullptr)
        return CannedReply::Json(LoginRefused("seller_not_exist", "该账户不存在"));
    if (password == form.end() || password->second != account->password)
        return CannedReply::Json(LoginRefused("failed", "用户名或密码错误"));
    value reply = value::object();
    reply["status"] = value::number(1);
    reply["verification_phone"] = Text(account->userName);
    return CannedReply::Json(reply).WithHeader("Set-Cookie", account->cookie + "; Path=/; HttpOnly");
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
    login["ips"] = value::array({Text(XmppAddress(xmppPort))});
    login["port"] = Text(std::to_string(xmppPort));
    login["foreignGroup"] = value::number(account->foreignGroup);
    login["systemtime"] = Text("2026-01-01 08:00:00");
    login["haslogin"] = value::boolean(false);
    login["isAdmin"] = value::boolean(true);
    login["team"] = Team(*account);
    return CannedReply::Envelope(200, login);
}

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

CannedReply PlatformReplies::ServerIps(int xmppPort)
{
    value ips = value::object();
    ips["retryTimes"] = value::number(3);
    ips["ips"] = value::array({Text(XmppAddress(xmppPort))});
    return CannedReply::Envelope(200, ips);
}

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
