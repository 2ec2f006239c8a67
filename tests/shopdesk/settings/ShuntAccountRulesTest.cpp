/*
 * Covers the label of a distribution account, the rule for the checked accounts and the list of
 * jids that is sent. All three are static functions working on the values passed in, so the cases
 * need no setup and do not depend on each other.
 */
#include <vector>

#include <gtest/gtest.h>

#include "settings/ShuntAccountRules.h"

namespace
{

using ShuntAccount = ShuntAccountRules::Account;
} // namespace

TEST(ShuntAccountRulesTest, LabelShowsTheNameAfterItsFirstColonAndTheAccountKind)
{
    struct Case
    {
        const char* nickname;
        bool preSale;
        bool afterSale;
        const char* label;
    };
    // Only the first colon separates, so "a:b:c" keeps "b:c" and ":" leaves nothing. The marks
    // around the name are added just when a kind follows; they keep a right-to-left name from
    // reordering the bracketed kind after it.
    const Case cases[] = {
        {"小美", false, false, "小美"},
        // A name followed by its kind keeps its direction to itself.
        {"小美", true, false, "\u200E\u2068小美\u2069(售前)"},
        {"老周", false, true, "\u200E\u2068老周\u2069(售后)"},
        {"小助手", true, true, "\u200E\u2068小助手\u2069(售前+售后)"},
        {"客服部:小美", true, false, "\u200E\u2068小美\u2069(售前)"},
        {"a:b:c", false, false, "b:c"},
        {":", false, false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShuntAccountRules::Label(wxString::FromUTF8(c.nickname), c.preSale, c.afterSale), wxString::FromUTF8(c.label)) << c.nickname;
}

// The accounts' flags decide: a nickname naming a kind does not make the account one.
TEST(ShuntAccountRulesTest, RuleNeedsACheckedPreSaleAndAfterSaleAccountByTheirFlags)
{
    // Having neither kind has its own text, distinct from the two texts for a single missing kind.
    const wxString bothMissing = wxString::FromUTF8("分流账号必须包含一个售前账号和一个售后账号！");
    struct Case
    {
        const char* name;
        std::vector<ShuntAccount> accounts;
        wxString failure;
    };
    // One account with both flags satisfies the rule alone. An unchecked account does not count,
    // so b@x with its after-sale flag cannot complete the pair while its box is off.
    const Case cases[] = {
        {"no account", {}, bothMissing},
        {"pre and after", {{"a@x", true, true, false}, {"b@x", true, false, true}}, wxString()},
        {"one account of both kinds", {{"a@x", true, true, true}}, wxString()},
        {"only pre-sale", {{"a@x", true, true, false}}, wxString::FromUTF8("分流账号必须包含售后账号！")},
        {"only after-sale", {{"b@x", true, false, true}}, wxString::FromUTF8("分流账号必须包含售前账号！")},
        {"the after-sale account unchecked", {{"a@x", true, true, false}, {"b@x", false, false, true}},
         wxString::FromUTF8("分流账号必须包含售后账号！")},
        {"checked accounts of neither kind", {{"c@x", true, false, false}}, bothMissing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShuntAccountRules::RuleFailure(c.accounts), c.failure) << c.name;
}

TEST(ShuntAccountRulesTest, UserJidsListsTheCheckedAccountsEachFollowedByAComma)
{
    EXPECT_EQ(ShuntAccountRules::UserJids({{"a@x", true}, {"b@x", false}, {"c@x", true}}), "a@x,c@x,");
    EXPECT_EQ(ShuntAccountRules::UserJids({{"a@x", false}}), "");
    EXPECT_EQ(ShuntAccountRules::UserJids({}), "");
}
