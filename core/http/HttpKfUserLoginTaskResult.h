#pragma once

#include "HttpLoginUserInfo.h"
#include "IMHttpUserTaskResultBase.h"

// The staff login's "data": the account's XMPP identity, tokens, phrase owners, reminder
// settings and teams, as far as the reply carries them.
class HttpKfUserLoginTaskResult : public IMHttpUserTaskResultBase
{
public:
    explicit HttpKfUserLoginTaskResult(int type) : type_(type) {}

    // The JSON library throws when "data" is not an object.
    void ParseData(const web::json::value& data) override;

    int GetType() const { return type_; }
    HttpLoginUserInfo GetHttpLoginUserInfo() const { return info_; }

private:
    void ParseAccount(const web::json::object& data);
    void ParseSettings(const web::json::object& data);
    void ParseTeams(const web::json::array& teams);
    static TeamInfo ParseTeam(const web::json::object& team);
    // A number kept as its decimal text.
    static bool ParseNumberText(const web::json::object& data, const char* key, wxString& out);

    int type_;
    HttpLoginUserInfo info_;
};
