/*
 * Logs in against the test platform and checks what the client then asks for and keeps: its table
 * of keyword replies and one usage report. A login sends a request to KeywordPath, the answer
 * fills the manager's table, and the tests pump events until that table equals the expected one.
 * Actual and expected tables share one form, pairs of UTF-8 keyword and reply, in which order
 * counts. A canned answer has to be set before the login that is to read it.
 */
#include <string>
#include <utility>
#include <vector>

#include "../../delegates/gui/LoggedInDelegates.h"
#include "KeyWordReplyManager.h"
#include "app/IMMiscellaneous.h"
#include "bus/UiModuleId.h"

namespace
{
const std::string KeywordPath = "im/replyMsg/getReplyMsgInfo";
const std::string UsagePath = "im/versioninfo/collectclientusage";

using KeywordTable = std::vector<std::pair<std::string, std::string>>;

// Module 7 as the program builds it, with what reached it written into the bus log.
class RecordedMiscellaneous : public IMMiscellaneous
{
public:
    explicit RecordedMiscellaneous(BusLog& log) : log_(log) {}

    bool Update(UiParam* param) override
    {
        // Logged before the base class handles it, so updates that the handling sets off come
        // later in the log.
        log_.updates.emplace_back(GetModuleId(), param->GetCommand());
        return IMMiscellaneous::Update(param);
    }

private:
    // Only a reference, so the log must outlive the module.
    BusLog& log_;
};

class KeywordRepliesTest : public LoggedInDelegates
{
protected:
    void SetUp() override
    {
        LoggedInDelegates::SetUp();
        // Has to be set before the module is built, as one built earlier would not write to the
        // log.
        ui->GetFactory().SetCreator(UI_MISCELLANEOUS, [this](wxWindow*) { return new RecordedMiscellaneous(log); });
    }

    static KeywordTable Table()
    {
        KeywordTable table;
        // An entry is keyword, then reply. With at(), an entry that is too short throws instead of
        // being read past its end.
        for (const std::vector<wxString>& entry : IMClient::Instance()->GetKeyWordReplyManager()->GetKeyWordVec())
            table.emplace_back(entry.at(0).utf8_string(), entry.at(1).utf8_string());
        return table;
    }

    static KeywordTable TableOf(const std::vector<TestKeywordReply>& replies)
    {
        KeywordTable table;
        for (const TestKeywordReply& reply : replies)
            table.emplace_back(reply.keyword, reply.reply);
        return table;
    }

    // The answer arrives while events are pumped, so the table is compared again and again for up
    // to 20 seconds. A table that already matches passes at once.
    bool WaitForTable(const KeywordTable& expected)
    {
        return PumpUntil([&] { return Table() == expected; }, std::chrono::seconds(20));
    }

    std::vector<RecordedRequest> RequestsTo(const std::string& path)
    {
        return platform.GetIMServer().GetRequestsTo("*" + path + "*");
    }

    static web::json::value Replies(const KeywordTable& table)
    {
        // Made an array from the start, so an empty table is sent as an empty list and not as
        // null.
        web::json::value replies = web::json::value::array();
        for (const auto& [keyword, reply] : table)
        {
            web::json::value entry = web::json::value::object();
            entry["msg_key"] = web::json::value::string(keyword);
            entry["msg_value"] = web::json::value::string(reply);
            // Indexing one past the end makes the array grow by one. Entries keep their order, and
            // a repeated keyword is sent twice.
            replies[replies.size()] = entry;
        }
        web::json::value data = web::json::value::object();
        data["replymsgs"] = replies;
        return data;
    }
};
} // namespace

TEST_F(KeywordRepliesTest, ALoginLoadsTheKeywordsAndReportsTheClient)
{
    LogIn();
    // Both waits come before the counting, or a request still on its way would be missed.
    ASSERT_TRUE(WaitForTable(TableOf(platform.GetData().keywordReplies)));
    ASSERT_TRUE(platform.GetIMServer().WaitForRequest(UsagePath).has_value());

    const std::vector<RecordedRequest> keywords = RequestsTo(KeywordPath);
    ASSERT_EQ(keywords.size(), 1u);
    // The key is "userjid" in this request but "userJid" in the usage report.
    EXPECT_EQ(keywords[0].Field("userjid"), Seller);
    const std::vector<RecordedRequest> usage = RequestsTo(UsagePath);
    ASSERT_EQ(usage.size(), 1u);
    EXPECT_EQ(usage[0].Field("userJid"), Seller);
    EXPECT_EQ(usage[0].Field("version"), "2.2.0_20160630_rc");
    EXPECT_EQ(usage[0].Field("type"), "2");
    EXPECT_EQ(usage[0].Field("device"), "1");
    for (const char* key : {"machineId", "cpu", "mem", "osVersion"})
        EXPECT_TRUE(usage[0].HasField(key)) << key;
}

TEST_F(KeywordRepliesTest, AKeywordTwiceInTheReplyKeepsTheLaterReply)
{
    // "发货" comes first and third. The expected table keeps it in first place but with the third
    // entry's reply, "晚".
    platform.GetIMServer().AnswerOnce(
        KeywordPath, CannedReply::Envelope(200, Replies({{"发货", "早"}, {"包邮", "满 49"}, {"发货", "晚"}})));
    LogIn();
    EXPECT_TRUE(WaitForTable({{"发货", "晚"}, {"包邮", "满 49"}})) << Table().size();
}

TEST_F(KeywordRepliesTest, EachLoginReplacesTheTableWithItsAccountsKeywords)
{
    // Serves the first login only; the next one gets the platform's own table, from which "停用词"
    // must be gone.
    platform.GetIMServer().AnswerOnce(KeywordPath,
                                      CannedReply::Envelope(200, Replies({{"包邮", "旧的回复"}, {"停用词", "不再使用"}})));
    LogIn();
    ASSERT_TRUE(WaitForTable({{"包邮", "旧的回复"}, {"停用词", "不再使用"}}));

    // The same account again: its present table, without the keyword the server dropped.
    App().Logout();
    // Checked without a wait, so the table must be empty by the time Logout returns.
    EXPECT_TRUE(Table().empty()) << "the logout empties the table";
    LogIn();
    ASSERT_TRUE(WaitForTable(TableOf(platform.GetData().keywordReplies)));

    // Another account in the same process answers with its own keywords only.
    App().Logout();
    LogInAs("demo2", "demo5678");
    EXPECT_TRUE(WaitForTable(TableOf(platform.GetData().accounts.at(1).keywordReplies)))
        << (Table().empty() ? std::string("empty") : Table().front().first) << " "
        << UserManager::Instance()->GetCurrentUser()->GetUserJid();
    // The last request is that of the third login, which must name the second account.
    EXPECT_EQ(RequestsTo(KeywordPath).back().Field("userjid"), "shop2@im.korvex.test");
}
