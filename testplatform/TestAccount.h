#pragma once

#include <string>
#include <vector>

#include "TestMerchantSettings.h"

// One member of a merchant's team as the seller login lists it.
struct TestTeamMember
{
    std::string jid;
    std::string nickName;
    std::string name;
    std::string department;
    std::string role;
};

// One sub-account group of a merchant's team.
struct TestTeam
{
    std::string dept;
    std::string serveType;
    std::vector<TestTeamMember> members;
};

// A merchant account of the platform: how it logs in and what the seller login answers.
struct TestAccount
{
    std::string userName;
    std::string password;
    std::string jid;
    std::string xmppPassword;
    std::string nickName;
    // The platform's token and the IM server's token.
    std::string token;
    std::string imToken;
    // The login cookie the platform login sets.
    std::string cookie;
    int idType = 2;
    int foreignGroup = 0;
    // Administrators keep the team's shared phrases.
    bool admin = true;
    // The seller id ("foreignPersonal") the login answers, which protocol links name; not
    // sent when empty.
    std::string sellerId;
    std::vector<TestTeam> teams;
    // When set, the platform login asks for this captcha text and names these keywords.
    std::string captcha;
    std::string captchaKeywords;
    // The platform refuses the account as locked.
    bool locked = false;
    // The seller login says the account is logged in on another device ("haslogin").
    bool loggedInElsewhere = false;
    // The account's own keyword replies; when empty the data set's are answered.
    std::vector<TestKeywordReply> keywordReplies;
};
