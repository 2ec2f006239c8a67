/*
 * Builds save requests from plain values and compares the parameters and failure texts they give,
 * without a window or a server. Request() joins the fields, a merchant, the keyword rows and the
 * distribution accounts into one object, which is then asked for the parameters of each settings
 * area. The checks for keywords and distribution are separate questions to the same object, so a
 * caller has to ask them before sending. Whether the keywords need saving is decided against a
 * KeyWordReplyManager that holds the earlier state.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KeyWordReplyManager.h"
#include "settings/SettingsSaveRequest.h"

namespace
{

using Fields = SettingsSaveRequest::Fields;
using Merchant = SettingsSaveRequest::Merchant;
using Account = ShuntAccountRules::Account;

// The last flag marks an administrator. With it the request sends the distribution and applies its
// rule; Staff differs in this flag as well as in its jid and signature.
const Merchant Owner{"demo@im.korvex.test", wxString::FromUTF8("签名"), "group-7", true};
const Merchant Staff{"staff@im.korvex.test", wxString::FromUTF8("店员"), "group-7", false};

KeywordRows Rows(std::vector<KeywordRow> rows)
{
    return KeywordRows(std::move(rows), {});
}

// The defaults let a test name just the parts it is about: without further arguments the request
// belongs to the administrator and has neither keyword rows nor accounts.
SettingsSaveRequest Request(const Fields& fields, const Merchant& merchant = Owner, std::vector<KeywordRow> rows = {},
                            std::vector<Account> accounts = {})
{
    return SettingsSaveRequest(fields, merchant, Rows(std::move(rows)), std::move(accounts));
}

// Allows single parameters to be looked up by key, so a test about four of them need not list the
// rest.
std::map<wxString, wxString> AsMap(const SettingsSaveRequest::Params& params)
{
    return std::map<wxString, wxString>(params.begin(), params.end());
}
} // namespace

// Every field reaches its own key: the fields hold values no other key could take by mistake.
TEST(SettingsSaveRequestTest, ThePersonalSettingsCarryEachFieldUnderItsKey)
{
    Fields fields;
    // Choice items count from zero while the saved presence counts from one, so item 2 is expected
    // as "3". The minutes are saved as the value behind the item: item 3 becomes "60".
    fields.presenceItem = 2;
    fields.busySetting = true;
    fields.minutesItem = 3;
    fields.serviceLimit = true;
    fields.serviceTotal = 25;
    fields.remindOnAccess = false;
    fields.audio = true;
    fields.welcome = false;
    fields.welcomeText = wxString::FromUTF8("欢迎光临");
    fields.busyReply = true;
    fields.busyText = wxString::FromUTF8("稍等，马上回来");
    fields.awayReply = false;
    fields.awayText = wxString::FromUTF8("暂时离开");
    fields.askAbout = true;
    fields.escCloses = false;
    fields.autoReply = true;
    // The signature and the userjid come from the merchant, not from the fields. The reminder is
    // no plain flag: it is saved as "1" on access and as "2" otherwise, so false gives "2" here.
    const SettingsSaveRequest::Params expected = {
        {"logonStatus", "3"},       {"isBusySetting", "1"},        {"changeBusyMinutes", "60"},
        {"serviceTotal", "25"},     {"remindType", "2"},           {"isAudio", "1"},
        {"signature", wxString::FromUTF8("签名")}, {"isWelmsg", "0"},             {"welmsg", wxString::FromUTF8("欢迎光临")},
        {"isBusymsg", "1"},         {"busymsg", wxString::FromUTF8("稍等，马上回来")}, {"isAwaymsg", "0"},
        {"awaymsg", wxString::FromUTF8("暂时离开")}, {"isAskAbout", "1"},           {"isEsc", "0"},
        {"userjid", "demo@im.korvex.test"}, {"isAutoReply", "1"}};
    EXPECT_EQ(Request(fields).UserSettings(), expected);
}

TEST(SettingsSaveRequestTest, ChoicesLimitAndReminderBecomeTheirSavedNumbers)
{
    struct Case
    {
        int presenceItem;
        int minutesItem;
        bool serviceLimit;
        int serviceTotal;
        bool remindOnAccess;
        const char* logonStatus;
        const char* minutes;
        const char* total;
        const char* remindType;
    };
    // The total is sent as "0" while the limit is off, whatever number the field holds: 999 stays
    // "999" in the second case and becomes "0" in the last. Presence item 3 and minutes item 4 are
    // the first ones past the end of their choices.
    const Case cases[] = {
        // A choice without a selection, or beyond its items, saves its first item.
        {-1, -1, false, 20, true, "1", "5", "0", "1"},
        {3, 4, true, 999, false, "1", "5", "999", "2"},
        {0, 0, true, 1, true, "1", "5", "1", "1"},
        {1, 2, false, 999, false, "2", "30", "0", "2"},
    };
    for (const Case& c : cases)
    {
        Fields fields;
        fields.presenceItem = c.presenceItem;
        fields.minutesItem = c.minutesItem;
        fields.serviceLimit = c.serviceLimit;
        fields.serviceTotal = c.serviceTotal;
        fields.remindOnAccess = c.remindOnAccess;
        const std::map<wxString, wxString> sent = AsMap(Request(fields).UserSettings());
        // The expectations below carry no text of their own, so the trace tells which case failed.
        SCOPED_TRACE(testing::Message() << c.presenceItem << "/" << c.minutesItem << "/" << c.serviceTotal);
        EXPECT_EQ(sent.at("logonStatus"), c.logonStatus);
        EXPECT_EQ(sent.at("changeBusyMinutes"), c.minutes);
        EXPECT_EQ(sent.at("serviceTotal"), c.total);
        EXPECT_EQ(sent.at("remindType"), c.remindType);
    }
}

TEST(SettingsSaveRequestTest, AHalfFilledKeywordRowOrABrokenDistributionRuleStopsTheSave)
{
    const wxString mismatch = wxString::FromUTF8("关键字和回复内容不匹配！");
    const wxString noAfterSale = wxString::FromUTF8("分流账号必须包含售后账号！");
    // After the jid come the checked flag, the pre-sale flag and the after-sale flag. The first
    // list therefore has a checked pre-sale account and nobody for after-sale.
    const std::vector<Account> preSaleOnly = {{"a@x", true, true, false}};
    const std::vector<Account> bothKinds = {{"a@x", true, true, false}, {"b@x", true, false, true}};
    struct Case
    {
        const char* name;
        Merchant merchant;
        bool shunt;
        std::vector<KeywordRow> rows;
        std::vector<Account> accounts;
        wxString keywordFailure;
        wxString shuntFailure;
    };
    // A reply made of blanks counts as empty, so the keyword beside it has no partner. A row with
    // both halves empty is no mismatch and does not stop the save.
    const Case cases[] = {
        {"complete rows", Owner, false, {{wxString::FromUTF8("发货"), wxString::FromUTF8("48 小时内发货")}, {"", ""}}, {}, "", ""},
        {"a keyword without reply", Owner, false, {{wxString::FromUTF8("发货"), "  "}}, {}, mismatch, ""},
        {"a reply without keyword", Owner, false, {{"", wxString::FromUTF8("好的")}}, {}, mismatch, ""},
        {"the rule broken", Owner, true, {}, preSaleOnly, "", noAfterSale},
        {"the rule kept", Owner, true, {}, bothKinds, "", ""},
        {"distribution off", Owner, false, {}, preSaleOnly, "", ""},
        // A staff member cannot change the distribution, so its rule never stops them.
        {"a staff member", Staff, true, {}, preSaleOnly, "", ""},
    };
    // Both failures are read in every case, so a keyword fault that also raised the distribution
    // text, or the other way round, would show.
    for (const Case& c : cases)
    {
        Fields fields;
        fields.shunt = c.shunt;
        const SettingsSaveRequest save = Request(fields, c.merchant, c.rows, c.accounts);
        EXPECT_EQ(save.KeywordFailure(), c.keywordFailure) << c.name;
        EXPECT_EQ(save.ShuntFailure(), c.shuntFailure) << c.name;
    }
}

TEST(SettingsSaveRequestTest, TheOtherAreasNameTheMerchantAndOnlyAnAdministratorSendsTheDistribution)
{
    Fields fields;
    // Switching the distribution off is itself something to save: the area is still sent, with
    // status "0" and the accounts that are checked.
    fields.shunt = false;
    const SettingsSaveRequest owner =
        Request(fields, Owner, {{wxString::FromUTF8(" 发货 "), wxString::FromUTF8("48 小时内发货")}}, {{"a@x", true}, {"b@x", false}});
    EXPECT_TRUE(owner.SendsShunt());
    // The unchecked b@x is left out, and the comma follows even a single account.
    const SettingsSaveRequest::Params shunt = {{"groupId", "group-7"}, {"status", "0"}, {"userjids", "a@x,"}};
    EXPECT_EQ(owner.Shunt(), shunt);
    // The blanks around the keyword are gone from the JSON text, while those inside the reply
    // stay.
    const SettingsSaveRequest::Params keywords = {{"userjid", "demo@im.korvex.test"},
                                                  {"replyMsgs", wxString::FromUTF8(R"([{"msg_key":"发货","msg_value":"48 小时内发货"}])")}};
    EXPECT_EQ(owner.Keywords(), keywords);
    // The key is "userJid" here and "userjid" in the other areas. The list itself is passed
    // through as it was given.
    const SettingsSaveRequest::Params notices = {{"userJid", "demo@im.korvex.test"}, {"noticeSettingsList", "[]"}};
    EXPECT_EQ(owner.Notices("[]"), notices);
    EXPECT_FALSE(Request(fields, Staff).SendsShunt());
    // Without a logged-in merchant the texts stay empty rather than naming anyone.
    EXPECT_EQ(AsMap(Request(fields, Merchant{}).UserSettings()).at("userjid"), "");
}

// The switch belongs to the table: turning it alone is a change to save.
TEST(SettingsSaveRequestTest, KeywordsChangeWithTheRowsOrTheAutoReplySwitch)
{
    // The table stands for what was saved before: one keyword with its reply, and the switch on.
    // Each case below is compared with this same state.
    KeyWordReplyManager table;
    table.InserKeyWordVec(wxString::FromUTF8("发货"), wxString::FromUTF8("48 小时内发货"));
    table.SetAutoReply(true);
    struct Case
    {
        std::vector<KeywordRow> rows;
        bool autoReply;
        bool changed;
    };
    // The first case repeats the table and is no change. The others differ from it in one point
    // each: the switch, the reply text, and the missing row.
    const Case cases[] = {
        {{{wxString::FromUTF8("发货"), wxString::FromUTF8("48 小时内发货")}}, true, false},
        {{{wxString::FromUTF8("发货"), wxString::FromUTF8("48 小时内发货")}}, false, true},
        {{{wxString::FromUTF8("发货"), wxString::FromUTF8("今天发货")}}, true, true},
        {{}, true, true},
    };
    for (const Case& c : cases)
    {
        Fields fields;
        fields.autoReply = c.autoReply;
        EXPECT_EQ(Request(fields, Owner, c.rows).KeywordsChanged(table), c.changed)
            << c.rows.size() << "/" << c.autoReply;
    }
}
