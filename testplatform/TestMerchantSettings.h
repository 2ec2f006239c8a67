#pragma once

#include <string>
#include <vector>

struct TestPhrase
{
    std::string uid;
    std::string content;
    std::string remark;
};

// A group of quick phrases: 0 the merchant's own, 1 the team's, 2 imported.
struct TestPhraseGroup
{
    std::string uid;
    std::string name;
    int type = 0;
    std::vector<TestPhrase> phrases;
};

struct TestKeywordReply
{
    std::string keyword;
    std::string reply;
};

struct TestNoticeSetting
{
    std::string noticeId;
    std::string description;
    bool on = false;
};

// A colleague's share in the distribution of new buyers.
struct TestShuntAccount
{
    std::string userJid;
    std::string nickName;
    std::string externalGroupId;
    bool distribute = true;
    bool preSale = true;
    bool afterSale = false;
};

// What the version check answers: no update while `state` is empty; otherwise the package
// is served by the file server under `packagePath`.
struct TestUpdate
{
    std::string state;
    std::string newDescription;
    std::string packagePath;
    std::string packageBytes;
};
