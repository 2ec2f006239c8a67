#pragma once

#include <string>
#include <vector>

#include "TestAccount.h"
#include "TestContact.h"

// What the test platform knows: its accounts and their contacts. Tests build it in code.
struct TestDataSet
{
    std::vector<TestAccount> accounts;
    std::vector<TestContact> contacts;

    const TestAccount* FindByUserName(const std::string& userName) const;
    const TestAccount* FindByCookie(const std::string& cookie) const;
    // One merchant with a team and two contacts.
    static TestDataSet Small();
};
