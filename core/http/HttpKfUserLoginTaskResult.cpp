/*
 * Turns the "data" object of a login reply into one login record. ParseData converts the value to
 * an object once and passes it to the account and settings readers, which copy what they find
 * straight into info_. The teams go another way: they are built as separate values and stored in a
 * single call. A read that fails leaves its field as it was, so a partial reply gives a partially
 * filled record.
 */
#include "HttpKfUserLoginTaskResult.h"

#include "ReadJsonField.h"

namespace
{
// Reads a text member into a setter of the login record.
template <typename Setter>
void ReadText(const web::json::object& data, const char* key, Setter set)
{
    wxString text;
    if (ReadJsonField(data, key, text))
        set(text);
}
}

void HttpKfUserLoginTaskResult::ParseData(const web::json::value& data)
{
    const web::json::object& object = data.as_object();
    ParseAccount(object);
    ParseSettings(object);
    web::json::value teams;
    // When "team" cannot be read the stored teams stay untouched, while an empty array replaces
    // them with an empty list.
    if (ReadJsonField(object, "team", teams))
        ParseTeams(teams.as_array());
}

void HttpKfUserLoginTaskResult::ParseAccount(const web::json::object& data)
{
    int number = 0;
    if (ReadJsonField(data, "idtype", number))
        info_.SetIdType(number);
    ReadText(data, "userjid", [this](const wxString& v) { info_.SetUserJid(v); });
    ReadText(data, "userpass", [this](const wxString& v) { info_.SetPassword(v); });
    ReadText(data, "token", [this](const wxString& v) { info_.SetToken(v); });
    ReadText(data, "im_token", [this](const wxString& v) { info_.SetIMToken(v); });
    ReadText(data, "nickname", [this](const wxString& v) { info_.SetNickName(v); });
    ReadText(data, "tigasehost", [this](const wxString& v) { info_.SetXmppHost(v); });
    ReadText(data, "ip", [this](const wxString& v) { info_.SetXmppServer(v); });
    // The port is read as text: "5222" gives 5222, and a text that does not start with a number
    // gives 0.
    ReadText(data, "port", [this](const wxString& v) { info_.SetXmppPort(wxAtoi(v)); });
    ReadText(data, "systemtime", [this](const wxString& v) {
        wxDateTime time;
        // A text that does not parse leaves the record's system time as it was.
        if (time.ParseDateTime(v))
            info_.SetSystemTime(time);
    });
    bool flag = false;
    if (ReadJsonField(data, "haslogin", flag))
        info_.SetHasLogin(flag);
}

void HttpKfUserLoginTaskResult::ParseSettings(const web::json::object& data)
{
    ReadText(data, "foreignGroup", [this](const wxString& v) { info_.SetForeignGroup(v); });
    ReadText(data, "typePersonal", [this](const wxString& v) { info_.SetTypePersonal(v); });
    ReadText(data, "typeGroup", [this](const wxString& v) { info_.SetTypeGroup(v); });
    ReadText(data, "typeImport", [this](const wxString& v) { info_.SetTypeImport(v); });
    wxString text;
    // Both reads share one buffer, so each setter must stay behind its own check; otherwise a
    // missing second number would store the first one's text.
    if (ParseNumberText(data, "foreignPersonal", text))
        info_.SetForeignPersonal(text);
    if (ParseNumberText(data, "foreignImport", text))
        info_.SetForeignImport(text);
    bool flag = false;
    if (ReadJsonField(data, "isAdmin", flag))
        info_.SetIsAdmin(flag);
    int number = 0;
    if (ReadJsonField(data, "twoMinsRemind", number))
        info_.SetIsTwoMinsRemind(number);
    if (ReadJsonField(data, "longTimeTag", number))
        info_.SetLongTimeTag(number);
    if (ReadJsonField(data, "notServiceTag", number))
        info_.SetNotServiceTag(number);
}

bool HttpKfUserLoginTaskResult::ParseNumberText(const web::json::object& data, const char* key, wxString& out)
{
    int number = 0;
    if (!ReadJsonField(data, key, number))
        return false;
    out = wxString::Format("%d", number);
    return true;
}

void HttpKfUserLoginTaskResult::ParseTeams(const web::json::array& teams)
{
    // Collected aside and stored after the loop: a team that is not an object throws before
    // SetTeams, and the record keeps its former list.
    std::vector<TeamInfo> parsed;
    for (const web::json::value& team : teams)
        parsed.push_back(ParseTeam(team.as_object()));
    info_.SetTeams(parsed);
}

TeamInfo HttpKfUserLoginTaskResult::ParseTeam(const web::json::object& team)
{
    TeamInfo info;
    ReadText(team, "role", [&info](const wxString& v) { info.SetRole(v); });
    int roleid = 0;
    // Must come before the members are read, because each of them copies this id as its foreign
    // group.
    if (ReadJsonField(team, "roleid", roleid))
        info.SetRoleid(roleid);
    web::json::value members;
    // A team without staff is still returned, with its role and id.
    if (!ReadJsonField(team, "imkfs", members))
        return info;
    for (const web::json::value& element : members.as_array())
    {
        const web::json::object& member = element.as_object();
        TeamUserInfo user;
        // These keys are the reply's own Chinese member names, so they must match it exactly and
        // the file's encoding must be kept.
        ReadText(member, "账号名", [&user](const wxString& v) { user.SetUserAccount(v); });
        ReadText(member, "使用人", [&user](const wxString& v) { user.SetuserName(v); });
        ReadText(member, "角色", [&user](const wxString& v) { user.SetRole(v); });
        ReadText(member, "身份", [&user](const wxString& v) { user.SetIdentity(v); });
        ReadText(member, "userjid", [&user](const wxString& v) { user.SetUserJid(v); });
        // With a "roleid" of 7, every member of this team gets foreign group 7.
        user.SetForeignGroupId(info.GetRoleid());
        info.Add(user);
    }
    return info;
}
