#pragma once

#include <string>
#include <vector>

#include "TestAccount.h"
#include "TestContact.h"
#include "TestRecentContact.h"
#include "TestUserDetails.h"

// What the test platform knows: its accounts and their contacts. Tests build it in code.
struct TestDataSet
{
    std::vector<TestAccount> accounts;
    std::vector<TestContact> contacts;
    // Everybody the user-details queries know, the merchants included.
    std::vector<TestUserDetails> users;
    std::vector<TestRecentContact> recentContacts;

    const TestAccount* FindByUserName(const std::string& userName) const;
    const TestAccount* FindByCookie(const std::string& cookie) const;
    // One merchant with a team and two contacts.
    static TestDataSet Small();
    // The account of the run command: a demo merchant with a colleague, buyers to chat with
    // and a recent conversation.
    static TestDataSet Demo();
};
