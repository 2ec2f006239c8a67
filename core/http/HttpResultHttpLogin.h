/*
 * Declares a parser that gathers a login reply in one HttpLoginUserInfo, handed out by value, so a
 * caller's copy does not follow a later parse.
 */
#pragma once

#include "HttpLoginUserInfo.h"
#include "IMsgResult.h"

// The seller login's "data": the merchant's XMPP account, tokens, addresses, phrase owners
// and teams.
class HttpResultHttpLogin : public IMsgResult
{
public:
    void ParseInternalResult(const web::json::value& value) override;

    HttpLoginUserInfo GetHttpLoginUserInfo() const { return info_; }

private:
    void ParseAccount(const web::json::object& data);
    void ParseServers(const web::json::object& data);
    void ParseSettings(const web::json::object& data);
    void ParseTeam(const web::json::object& team, int foreignGroup);
    // Static, so it cannot reach info_: the main account has to be passed in.
    static TeamInfo ParseSubaccount(const web::json::object& subaccount, int foreignGroup,
                                    TeamUserInfo mainAccount);
    static TeamUserInfo ParseSeller(const web::json::object& seller);

    HttpLoginUserInfo info_;
};
