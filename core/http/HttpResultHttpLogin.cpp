/*
 * Fills one login record from the reply's object, in passes for the account, the servers, the
 * settings and the team. The first three copy single members into info_, mostly leaving a field
 * alone when its member cannot be read. The team pass is built differently: it first records the
 * shop's main account, then makes one team per subaccount and adds that main account to each. The
 * foreign group is read as a number for this and handed down to every team member.
 */
#include "HttpResultHttpLogin.h"

#include <cstdlib>

namespace
{
// The reply writes the port as a text; a number there is not read.
int HttpResultHttpLoginLeadingNumber(const wxString& text)
{
    // Reads the leading digits only: "5222x" gives 5222, and a text without any gives 0.
    return static_cast<int>(std::strtol(text.utf8_string().c_str(), nullptr, 10));
}

wxString Decimal(int number)
{
    return wxString::Format("%d", number);
}
}

void HttpResultHttpLogin::ParseInternalResult(const web::json::value& value)
{
    const web::json::object& data = value.as_object();
    ParseAccount(data);
    ParseServers(data);
    ParseSettings(data);
    web::json::value team;
    if (Parse(data, "team", team))
    {
        // Read again as a number because ParseSettings keeps it only as text; the members need the
        // integer.
        int foreignGroup = 0;
        Parse(data, "foreignGroup", foreignGroup);
        ParseTeam(team.as_object(), foreignGroup);
    }
}

void HttpResultHttpLogin::ParseAccount(const web::json::object& data)
{
    // Has no starting value because it is used only after Parse has answered true.
    int idType;
    if (Parse(data, "idtype", idType))
        info_.SetIdType(idType);
    wxString text;
    if (Parse(data, "userjid", text))
        info_.SetUserJid(text);
    if (Parse(data, "userpass", text))
        info_.SetPassword(text);
    if (Parse(data, "token", text))
        info_.SetToken(text);
    if (Parse(data, "im_token", text))
        info_.SetIMToken(text);
    if (Parse(data, "nickname", text))
        info_.SetNickName(text);
}

void HttpResultHttpLogin::ParseServers(const web::json::object& data)
{
    wxString text;
    if (Parse(data, "tigasehost", text))
        info_.SetXmppHost(text);
    if (Parse(data, "ip", text))
        info_.SetXmppServer(text);
    int retryTimes;
    if (Parse(data, "retryTimes", retryTimes))
        info_.SetRetryTimes(retryTimes);
    std::vector<wxString> ips;
    web::json::value list;
    if (Parse(data, "ips", list))
    {
        for (const web::json::value& ip : list.as_array())
            ips.push_back(wxString::FromUTF8(ip.as_string()));
    }
    // Stored even when "ips" is missing, so the record then holds an empty list and not an earlier
    // one.
    info_.SetIps(ips);
    if (Parse(data, "port", text))
        info_.SetXmppPort(HttpResultHttpLoginLeadingNumber(text));
}

void HttpResultHttpLogin::ParseSettings(const web::json::object& data)
{
    int number;
    if (Parse(data, "foreignGroup", number))
        info_.SetForeignGroup(Decimal(number));
    wxString text;
    if (Parse(data, "systemtime", text))
    {
        wxDateTime time;
        // A failed parse is replaced by a fresh, invalid time, so the record never keeps a
        // half-read one. An unreadable text thus clears the former system time.
        if (!time.ParseDateTime(text))
            time = wxDateTime();
        info_.SetSystemTime(time);
    }
    bool flag;
    if (Parse(data, "haslogin", flag))
        info_.SetHasLogin(flag);
    if (Parse(data, "typePersonal", text))
        info_.SetTypePersonal(text);
    if (Parse(data, "foreignPersonal", text))
        info_.SetForeignPersonal(text);
    if (Parse(data, "typeGroup", text))
        info_.SetTypeGroup(text);
    if (Parse(data, "isAdmin", flag))
        info_.SetIsAdmin(flag);
    // The phrase import and the service reminders need these; the staff login reads them alike.
    if (Parse(data, "typeImport", text))
        info_.SetTypeImport(text);
    // The reply may write this member as a number or as a text. The number is tried first and kept
    // as decimal text, so 12 and "12" end up the same.
    if (Parse(data, "foreignImport", number))
        info_.SetForeignImport(Decimal(number));
    else if (Parse(data, "foreignImport", text))
        info_.SetForeignImport(text);
    if (Parse(data, "twoMinsRemind", number))
        info_.SetIsTwoMinsRemind(number);
    if (Parse(data, "longTimeTag", number))
        info_.SetLongTimeTag(number);
    if (Parse(data, "notServiceTag", number))
        info_.SetNotServiceTag(number);
}

void HttpResultHttpLogin::ParseTeam(const web::json::object& team, int foreignGroup)
{
    web::json::value shop;
    if (Parse(team, "qxshop", shop))
    {
        wxString text;
        // The main account goes into the record first, because the team entry below is read back
        // from there.
        if (Parse(shop.as_object(), "userjid", text))
            info_.SetMainUserJid(text);
        if (Parse(shop.as_object(), "nickname", text))
            info_.SetMainNickName(text);
    }
    // A template for the entry added to each team; its serve type is still open, as it differs
    // from team to team. Without "qxshop" the entry is made all the same, from what the record
    // holds.
    TeamUserInfo mainAccount;
    mainAccount.SetUserJid(info_.GetMainUserJid());
    mainAccount.SetUserAccount(info_.GetMainNickName());
    mainAccount.SetForeignGroupId(foreignGroup);

    std::vector<TeamInfo> teams;
    web::json::value subaccounts;
    if (Parse(team, "subaccounts", subaccounts))
    {
        for (const web::json::value& subaccount : subaccounts.as_array())
            teams.push_back(ParseSubaccount(subaccount.as_object(), foreignGroup, mainAccount));
    }
    // A team object without subaccounts stores an empty list, whereas a reply without "team" never
    // gets here.
    info_.SetTeams(teams);
}

TeamInfo HttpResultHttpLogin::ParseSubaccount(const web::json::object& subaccount, int foreignGroup,
                                              TeamUserInfo mainAccount)
{
    TeamInfo team;
    wxString text;
    if (Parse(subaccount, "dept", text))
        team.SetRole(text);
    // Must be read before the sellers, since each of them and the main account copy it from the
    // team.
    if (Parse(subaccount, "serveType", text))
        team.SetServeType(text);
    web::json::value sellers;
    if (Parse(subaccount, "imsellers", sellers))
    {
        for (const web::json::value& seller : sellers.as_array())
        {
            TeamUserInfo member = ParseSeller(seller.as_object());
            member.SetForeignGroupId(foreignGroup);
            member.SetServeType(team.GetServeType());
            team.Add(member);
        }
    }
    // The shop's main account belongs to every team.
    mainAccount.SetServeType(team.GetServeType());
    team.Add(mainAccount);
    return team;
}

TeamUserInfo HttpResultHttpLogin::ParseSeller(const web::json::object& seller)
{
    TeamUserInfo member;
    wxString text;
    // The Chinese keys are the reply's own member names and must match it exactly. A field whose
    // key cannot be read keeps the value a new TeamUserInfo starts with.
    if (Parse(seller, "姓名", text))
        member.SetuserName(text);
    if (Parse(seller, "部门", text))
        member.SetDepartment(text);
    if (Parse(seller, "角色", text))
        member.SetRole(text);
    if (Parse(seller, "补充权限", text))
        member.SetPermission(text);
    if (Parse(seller, "个人手机", text))
        member.SetPhoneNumber(text);
    if (Parse(seller, "userjid", text))
        member.SetUserJid(text);
    // The seller's nickname serves as the account name, just as the main account's does in
    // ParseTeam.
    if (Parse(seller, "nickname", text))
        member.SetUserAccount(text);
    return member;
}
