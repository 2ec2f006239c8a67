#pragma once

#include <string>
#include <vector>

#include "TestAccount.h"
#include "TestCommerce.h"
#include "TestContact.h"
#include "TestHistoryMessage.h"
#include "TestMerchantSettings.h"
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
    std::vector<TestProduct> products;
    std::vector<TestOrder> orders;
    std::vector<TestServedBuyer> servedBuyers;
    std::vector<TestShop> shops;
    // Every stored message, each conversation in sequence order.
    std::vector<TestHistoryMessage> history;
    std::vector<TestPhraseGroup> phraseGroups;
    std::vector<TestKeywordReply> keywordReplies;
    std::vector<TestNoticeSetting> noticeSettings;
    std::vector<TestShuntAccount> shuntAccounts;
    TestUpdate update;

    const TestAccount* FindByUserName(const std::string& userName) const;
    const TestAccount* FindByCookie(const std::string& cookie) const;
    const TestProduct* FindProduct(const std::string& productId) const;
    const TestOrder* FindOrder(const std::string& orderId) const;
    // Appends `count` messages between the two, alternating from `first`, each conversation
    // continuing its own sequence numbers.
    void AddConversation(const std::string& first, const std::string& second, int count, std::int64_t startMillis);
    // One merchant with a team and two contacts.
    static TestDataSet Small();
    // `count` buyers "<prefix><i>@im.korvex.test" as friends, every other one online.
    void AddContacts(int count, const std::string& prefix);
    // The small merchant with `count` buyers "buyer<i>" as contacts instead of its two, every other one
    // online: the size benchmarks' data.
    static TestDataSet ManyContacts(int count);
    // The account of the run command: a demo merchant with a team, buyers with orders and
    // products, a few hundred messages of history per buyer, phrases, keyword replies, notice
    // settings and the distribution among the team.
    static TestDataSet Demo();
};
