/*
 * Drives the real settings dialog against a test platform and looks at what reaches its server and
 * store. A test prepares the stored data, opens the window, changes its controls and saves; the
 * requests are then read by path and the saved entries from the store. Data() supplies the data
 * set a fixture starts with, so a class that needs other accounts or no notices overrides it. The
 * dialog is gone once a save has succeeded, so its controls have to be read before that.
 */
#include "SettingsWindowFixture.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <wx/panel.h>

#include "PubTools.h"
#include "app/AppDelegate.h"

#include "platform/AutoStartEntry.h"

namespace
{
using AreasTest = SettingsWindowFixture;
using StaffAreasTest = StaffSettingsFixture;

void Type(wxTextCtrl* text, const char* value)
{
    text->SetValue(wxString::FromUTF8(value));
}

// The demo team with a colleague whose nickname names a kind it is not.
class DistributionTest : public SettingsWindowFixture
{
protected:
    TestDataSet Data() override
    {
        TestDataSet data = TestDataSet::Demo();
        // The accounts are deliberately not in jid order, and just the first starts out checked.
        // The last two flags are pre-sale and after-sale, so aa is pre-sale, mm is after-sale and
        // zz is neither.
        data.shuntAccounts = {{"zz@im.korvex.test", "售前小王", "1", true, false, false},
                              {"aa@im.korvex.test", "客服部:阿杰", "1", false, true, false},
                              {"mm@im.korvex.test", "老周", "1", false, false, true}};
        return data;
    }

    // Goes through the open window, so it can be used only between opening and closing it.
    ShapedCheckBox* Box(const char* jid) { return window->GetShuntSection().Find(jid); }
};

class NoNoticesTest : public SettingsWindowFixture
{
protected:
    TestDataSet Data() override
    {
        TestDataSet data = TestDataSet::Demo();
        data.noticeSettings.clear();
        return data;
    }
};
} // namespace

TEST_F(AreasTest, KeywordRowsAreSavedAsTheMerchantMeantThem)
{
    struct Row
    {
        const char* keyword;
        const char* reply;
    };
    struct Case
    {
        const char* name;
        std::vector<Row> rows;
        std::vector<TestKeywordReply> stored;
    };
    // A row counts as blank when both halves hold nothing but blanks; one filled half would stop
    // the save instead. Blanks are cut from the ends alone, so the space inside "48 小时" stays.
    const Case cases[] = {
        {"blanks trimmed, blank rows dropped", {{" 发货 ", " 48 小时 "}, {"  ", " "}, {"包邮", "满 49"}},
         {{"发货", "48 小时"}, {"包邮", "满 49"}}},
        {"letter case makes two keywords", {{"Hi", "大写"}, {"hi", "小写"}}, {{"Hi", "大写"}, {"hi", "小写"}}},
        {"quotes, backslashes, line breaks", {{"say \"hi\"", "C:\\shop\\n\nline two"}},
         {{"say \"hi\"", "C:\\shop\\n\nline two"}}},
        {"duplicates both go", {{"a", "1"}, {"a", "2"}}, {{"a", "1"}, {"a", "2"}}},
        {"every row emptied", {}, {}},
    };
    for (const Case& c : cases)
    {
        // Each case begins with one old entry that none of its rows repeats. That makes every case
        // a real change, including the one that empties all rows.
        Keywords().Clear();
        Keywords().InserKeyWordVec("old", "old reply");
        Keywords().SetAutoReply(true);
        SettingsDialog* dialog = Open();
        // All rows are written, not just those of the case, because the dialog opens with the old
        // entry in its rows and a row left alone would be saved again.
        for (int row = 0; row < SettingsDialog::KeywordRowCount; ++row)
        {
            const bool filled = row < static_cast<int>(c.rows.size());
            Type(dialog->m_keywordTexts[row], filled ? c.rows[row].keyword : "");
            Type(dialog->m_replyTexts[row], filled ? c.rows[row].reply : "");
        }
        SaveAndClose();
        // Reads what arrived in the server's store, so the text has been through JSON and back.
        // This is what makes the case with quotes, backslashes and a line break worth having.
        const std::vector<TestKeywordReply> stored = platform->GetSettingsStore().Keywords();
        // Stops here on a wrong count, since the loop below uses the same index in both lists.
        ASSERT_EQ(stored.size(), c.stored.size()) << c.name;
        for (size_t i = 0; i < stored.size(); ++i)
        {
            EXPECT_EQ(stored[i].keyword, c.stored[i].keyword) << c.name;
            EXPECT_EQ(stored[i].reply, c.stored[i].reply) << c.name;
        }
        if (c.rows.empty())
        {
            // An emptied table has to be sent as an empty list. Without that request the old entry
            // would stay on the server.
            EXPECT_EQ(Requests(SaveKeywords).back().Field("replyMsgs"), "[]");
        }
        // The local table holds each keyword once, with the reply of its last row.
        std::set<std::string> keywords;
        // The two rows for "a" give one element in the set: two entries are expected in the store,
        // but one in the local table.
        for (const TestKeywordReply& entry : c.stored)
            keywords.insert(entry.keyword);
        EXPECT_EQ(Keywords().GetKeyWordVec().size(), keywords.size()) << c.name;
    }
}

TEST_F(AreasTest, AHalfFilledRowStopsTheSaveBeforeAnyRequest)
{
    SettingsDialog* dialog = Open();
    Type(dialog->m_keywordTexts[3], "退货");
    // Opening the window sends requests of its own, so the count is taken after it and right
    // before the save.
    const size_t before = platform->GetIMServer().GetRequests().size();
    PressButton(dialog->m_saveButton);
    // Lets pending events run, so that a wrongly sent request or a closing window has a chance to
    // show before the checks.
    wxTheApp->Yield(true);
    EXPECT_TRUE(dialog->m_messageLabel->IsShown());
    EXPECT_EQ(dialog->m_messageLabel->GetLabelText(), wxString::FromUTF8("关键字和回复内容不匹配！"));
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_TRUE(dialog->m_saveButton->IsEnabled());
    EXPECT_EQ(platform->GetIMServer().GetRequests().size(), before);
}

// Sixteen entries on the server and fifteen rows: a save keeps the sixteenth.
TEST_F(AreasTest, EntriesBeyondTheFifteenRowsSurviveASave)
{
    Keywords().Clear();
    for (int i = 1; i <= 16; ++i)
        Keywords().InserKeyWordVec(wxString::Format("k%d", i), wxString::Format("v%d", i));
    Keywords().SetAutoReply(true);
    SettingsDialog* dialog = Open();
    // Changing one reply makes the keywords differ from the table; the sixteenth entry has no row
    // and must be carried along by the save.
    Type(dialog->m_replyTexts[0], "changed");
    SaveAndClose();
    const std::vector<TestKeywordReply> stored = platform->GetSettingsStore().Keywords();
    // Guards the access to index 15 below, which would otherwise read past the end if the entry
    // was lost.
    ASSERT_EQ(stored.size(), 16u);
    EXPECT_EQ(stored[0].reply, "changed");
    EXPECT_EQ(stored[15].keyword, "k16");
    EXPECT_EQ(Keywords().GetKeyWordVec().size(), 16u);
}

TEST_F(StaffAreasTest, AStaffMemberSeesTheDistributionDisabledAndNeverSavesIt)
{
    SettingsDialog* dialog = Open();
    EXPECT_FALSE(dialog->m_shuntCheck->IsEnabled());
    // Without any box the loop below would pass without having checked anything.
    ASSERT_FALSE(dialog->GetShuntSection().GetAllChecks().empty());
    for (ShapedCheckBox* check : dialog->GetShuntSection().GetAllChecks())
        EXPECT_FALSE(check->IsEnabled());
    SaveAndClose();
    EXPECT_TRUE(Requests(SaveShunt).empty());
}

TEST_F(DistributionTest, AccountsShowTheirKindAndAreSentInJidOrder)
{
    Open();
    // The part before the colon is dropped and the kind is added from the flags. The next label
    // stays a bare name, because zz has neither flag.
    EXPECT_EQ(Box("aa@im.korvex.test")->GetLabel(), PubTools::IsolatedName(wxString::FromUTF8("阿杰")) + wxString::FromUTF8("(售前)"));
    EXPECT_EQ(Box("zz@im.korvex.test")->GetLabel(), wxString::FromUTF8("售前小王"));
    EXPECT_EQ(Box("mm@im.korvex.test")->GetLabel(), PubTools::IsolatedName(wxString::FromUTF8("老周")) + wxString::FromUTF8("(售后)"));
    // zz is already checked in the data, so all three accounts take part in the save.
    for (const char* jid : {"aa@im.korvex.test", "mm@im.korvex.test"})
        Box(jid)->SetValue(true);
    SaveAndClose();
    ASSERT_EQ(Requests(SaveShunt).size(), 1u);
    // Sorted by jid, although the data lists zz first and aa second.
    EXPECT_EQ(Requests(SaveShunt)[0].Field("userjids"), "aa@im.korvex.test,mm@im.korvex.test,zz@im.korvex.test,");
    EXPECT_EQ(Requests(SaveShunt)[0].Field("status"), "1");
}

// The flags decide: "售前小王" is no pre-sale account.
TEST_F(DistributionTest, TheRuleReadsTheAccountsKindsAndStopsTheSave)
{
    struct Case
    {
        std::vector<const char*> checked;
        const char* text;
    };
    const Case cases[] = {
        {{"zz@im.korvex.test", "mm@im.korvex.test"}, "分流账号必须包含售前账号！"},
        {{"aa@im.korvex.test"}, "分流账号必须包含售后账号！"},
        {{"zz@im.korvex.test"}, "分流账号必须包含一个售前账号和一个售后账号！"},
    };
    // One window serves all cases: a stopped save has to leave it open with its button enabled, or
    // the next case could not press again.
    SettingsDialog* dialog = Open();
    const size_t before = platform->GetIMServer().GetRequests().size();
    for (const Case& c : cases)
    {
        // Clears the checks left by the case before, and in the first round the one that comes
        // from the data.
        for (ShapedCheckBox* check : dialog->GetShuntSection().GetAllChecks())
            check->SetValue(false);
        for (const char* jid : c.checked)
            Box(jid)->SetValue(true);
        PressButton(dialog->m_saveButton);
        EXPECT_EQ(dialog->m_messageLabel->GetLabelText(), wxString::FromUTF8(c.text));
        EXPECT_TRUE(dialog->m_messageLabel->IsShown());
        EXPECT_TRUE(dialog->m_saveButton->IsEnabled());
        EXPECT_TRUE(dialog->IsShown());
    }
    EXPECT_EQ(platform->GetIMServer().GetRequests().size(), before);
}

TEST_F(DistributionTest, AnUncheckedDistributionIsSentOffWithTheCheckedAccounts)
{
    SettingsDialog* dialog = Open();
    // Turning the distribution off disables the account boxes but keeps their checks, so zz is
    // still sent. It would break the rule on its own, but the rule does not apply while the switch
    // is off.
    Toggle(dialog->m_shuntCheck);
    for (ShapedCheckBox* check : dialog->GetShuntSection().GetAllChecks())
        EXPECT_FALSE(check->IsEnabled());
    SaveAndClose();
    ASSERT_EQ(Requests(SaveShunt).size(), 1u);
    EXPECT_EQ(Requests(SaveShunt)[0].Field("status"), "0");
    EXPECT_EQ(Requests(SaveShunt)[0].Field("userjids"), "zz@im.korvex.test,");
    EXPECT_FALSE(platform->GetSettingsStore().ShuntStatus());
}

TEST_F(NoNoticesTest, WithoutNoticeKindsTheSectionStaysHiddenAndIsNeverSaved)
{
    SettingsDialog* dialog = Open();
    EXPECT_FALSE(dialog->m_noticeHeading->IsShown());
    EXPECT_FALSE(dialog->m_noticePanel->IsShown());
    SaveAndClose();
    EXPECT_TRUE(Requests(SaveNotices).empty());
}

TEST_F(AreasTest, ANoticeResultOtherThanExactlyOneIsOff)
{
    web::json::value settings = web::json::value::array();
    // A leading blank or the word "true" is not enough to turn a kind on. The second entry is the
    // counterpart that must come out checked.
    const std::pair<const char*, const char*> kinds[] = {{"N-1", " 1"}, {"N-2", "1"}, {"N-3", "true"}};
    for (const auto& kind : kinds)
    {
        web::json::value entry = web::json::value::object();
        entry["noticeDesc"] = web::json::value::string(kind.first);
        entry["noticeId"] = web::json::value::string(kind.first);
        entry["noticeResult"] = web::json::value::string(kind.second);
        // Assigning at the current size appends to the JSON array.
        settings[settings.size()] = entry;
    }
    web::json::value data = web::json::value::object();
    data["noticeSettings"] = settings;
    // Has to be in place before the window opens, because opening is what fetches the notices.
    platform->GetIMServer().AnswerOnce(GetNotices, CannedReply::Envelope(200, data));
    SettingsDialog* dialog = Open();
    const auto& checks = dialog->GetNoticeSection().GetChecks();
    ASSERT_EQ(checks.size(), 3u);
    EXPECT_FALSE(checks[0]->GetValue());
    EXPECT_TRUE(checks[1]->GetValue());
    EXPECT_FALSE(checks[2]->GetValue());
}

// Another account in the same process fetches its own notice kinds.
TEST_F(AreasTest, LoggingOutForgetsTheAccountsNoticeKinds)
{
    Open();
    ASSERT_EQ(Requests(GetNotices).size(), 1u);
    // The flag tells that the notices were fetched. While it is set, another opening does not ask
    // the server again.
    ASSERT_TRUE(MainUi::Instance()->GetMessageNoticeManager().GetHasData());
    MainUi::Instance()->GetSession().Logout();
    EXPECT_FALSE(MainUi::Instance()->GetMessageNoticeManager().GetHasData());
    EXPECT_TRUE(MainUi::Instance()->GetMessageNoticeManager().GetNoticeMsg().empty());
    // The client is started and signed in again before the next opening, which then has to fetch
    // anew: the count of requests goes from one to two.
    ASSERT_TRUE(client->Start());
    ASSERT_TRUE(DemoSignIn().Run());
    Open();
    EXPECT_EQ(Requests(GetNotices).size(), 2u);
}

TEST_F(AreasTest, AutoStartFollowsTheBoxAndAFailedWriteUnchecksIt)
{
    SettingsDialog* dialog = Open();
    EXPECT_FALSE(dialog->m_autoStartCheck->GetValue());
    Toggle(dialog->m_autoStartCheck);
    SaveAndClose();
    EXPECT_TRUE(AutoStartEntry::IsSet());

    // Opening again reads the state that the save before it left, so the box must come up checked
    // and a second toggle removes the entry.
    dialog = Open();
    EXPECT_TRUE(dialog->m_autoStartCheck->GetValue());
    Toggle(dialog->m_autoStartCheck);
    SaveAndClose();
    EXPECT_FALSE(AutoStartEntry::IsSet());

    // A file where the folder should be: the entry cannot be written.
    std::filesystem::remove_all(config + "/autostart");
    std::ofstream(config + "/autostart") << "not a folder";
    dialog = Open();
    Toggle(dialog->m_autoStartCheck);
    // Earlier saves in this test have sent requests too, so the last check compares with this
    // count.
    const size_t saves = Requests(SaveUser).size();
    PressButton(dialog->m_saveButton);
    // Read before the events are pumped: the save still goes through and closes the window, after
    // which the dialog may no longer be used.
    EXPECT_FALSE(dialog->m_autoStartCheck->GetValue());
    ASSERT_TRUE(PumpUntil([&] { return !window; }));
    EXPECT_EQ(Requests(SaveUser).size(), saves + 1);
}
