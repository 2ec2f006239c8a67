/*
 * Covers the rows of the keyword reply page on their way between the page, the saved JSON text and
 * the reply table. Rows are built from literal texts, then checked for validity, turned into the
 * saved form and read back with a JSON parser, compared with a table, or written into one. Blanks
 * around a text are ignored throughout, and a row with both texts blank counts as not there.
 */
#include <string>
#include <vector>

#include <cpprest/json.h>
#include <gtest/gtest.h>

#include "KeyWordReplyManager.h"
#include "settings/KeywordRows.h"

namespace
{

std::vector<KeywordRow> KwRows(std::initializer_list<std::pair<const char*, const char*>> texts)
{
    std::vector<KeywordRow> rows;
    for (const auto& text : texts)
        rows.push_back({wxString::FromUTF8(text.first), wxString::FromUTF8(text.second)});
    return rows;
}

// The saved form read back by a JSON parser: (keyword, reply) in order.
std::vector<std::pair<std::string, std::string>> Parsed(const wxString& savedForm)
{
    std::vector<std::pair<std::string, std::string>> entries;
    const web::json::value list = web::json::value::parse(savedForm.utf8_string());
    for (const web::json::value& entry : list.as_array())
        entries.emplace_back(entry.at("msg_key").as_string(), entry.at("msg_value").as_string());
    return entries;
}

KeyWordReplyManager KwTable(std::initializer_list<std::pair<const char*, const char*>> entries, bool on = true)
{
    KeyWordReplyManager table;
    for (const auto& entry : entries)
        table.InserKeyWordVec(wxString::FromUTF8(entry.first), wxString::FromUTF8(entry.second));
    table.SetAutoReply(on);
    return table;
}
} // namespace

TEST(KeywordRowsTest, ARowHalfFilledIsInvalidWhileBlankRowsAreIgnored)
{
    struct Case
    {
        const char* name;
        std::vector<KeywordRow> rows;
        bool valid;
    };
    // A row is valid if both texts are filled or both are blank after trimming; one row with a
    // single filled side makes the whole set invalid.
    const Case cases[] = {
        {"all empty", KwRows({{"", ""}, {"", ""}}), true},
        {"blank-only texts are an empty row", KwRows({{"  ", "\t "}}), true},
        {"full rows", KwRows({{"发货", "48 小时内"}, {"", ""}, {"包邮", "满 49"}}), true},
        {"keyword without reply", KwRows({{"发货", "48 小时内"}, {"退货", " "}}), false},
        {"reply without keyword", KwRows({{" ", "七天无理由"}}), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeywordRows(c.rows, {}).AreValid(), c.valid) << c.name;
}

TEST(KeywordRowsTest, SavedFormSendsTrimmedFilledRowsAsAJsonArray)
{
    struct Case
    {
        const char* name;
        std::vector<KeywordRow> rows;
        std::vector<std::pair<std::string, std::string>> sent;
    };
    // Keywords are not merged here: "a" is sent twice, in row order. The comparison goes through a
    // parser, so the last case proves that quotes, backslashes and line breaks survive the
    // escaping.
    const Case cases[] = {
        {"blank rows neither sent", KwRows({{"", ""}, {" 发货 ", "\t48 小时内发货 "}, {" ", " "}}), {{"发货", "48 小时内发货"}}},
        {"all rows emptied", KwRows({{"", ""}, {"", ""}}), {}},
        {"duplicates both sent in row order", KwRows({{"a", "1"}, {"a", "2"}}), {{"a", "1"}, {"a", "2"}}},
        {"letter case keeps two keywords", KwRows({{"Hi", "1"}, {"hi", "2"}}), {{"Hi", "1"}, {"hi", "2"}}},
        {"quotes, backslashes and line breaks", KwRows({{"say \"hi\"", "C:\\shop\nline two"}}),
         {{"say \"hi\"", "C:\\shop\nline two"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parsed(KeywordRows(c.rows, {}).SavedForm()), c.sent) << c.name;
    // With no filled row the text is still a JSON array, not an empty string.
    EXPECT_EQ(KeywordRows(KwRows({{"", ""}}), {}).SavedForm(), "[]");
    // Compact: nothing between the tokens.
    EXPECT_EQ(KeywordRows(KwRows({{"k", "v"}}), {}).SavedForm(), R"([{"msg_key":"k","msg_value":"v"}])");
}

// Sixteen entries on the server, fifteen rows on the page: the sixteenth travels with the save.
TEST(KeywordRowsTest, EntriesBeyondTheRowsAreSentAfterThemUnchanged)
{
    KeyWordReplyManager table;
    for (int i = 1; i <= 16; ++i)
        table.InserKeyWordVec(wxString::Format("k%d", i), wxString::Format("v%d", i));
    // Fifteen entries become rows and k16 is left over; it has to be kept, or saving the page
    // would delete it from the server.
    const KeywordRows filled = KeywordRows::FromTable(table, 15);
    const auto sent = Parsed(filled.SavedForm());
    ASSERT_EQ(sent.size(), 16u);
    EXPECT_EQ(sent.back(), std::make_pair(std::string("k16"), std::string("v16")));
    // The entry without a row takes part in the comparison too; otherwise an untouched page would
    // count as changed.
    EXPECT_FALSE(filled.DifferFrom(table, true));

    // Writing into an empty table shows that all sixteen entries, and their order, come from the
    // rows object itself.
    KeyWordReplyManager rebuilt;
    filled.WriteTo(rebuilt, true);
    EXPECT_EQ(rebuilt.GetKeyWordVec(), table.GetKeyWordVec());
}

TEST(KeywordRowsTest, RowsDifferFromTheTableWhenASaveWouldChangeIt)
{
    const KeyWordReplyManager table = KwTable({{"发货", "48 小时"}, {"包邮", "满 49"}});
    struct Case
    {
        const char* name;
        std::vector<KeywordRow> rows;
        bool autoReply;
        bool differ;
    };
    // Only the first case is equal: its blanks are trimmed and its empty row dropped before
    // comparing. The switch counts as much as the texts, and a repeated row counts even when it
    // matches an existing entry exactly.
    const Case cases[] = {
        {"same rows, blanks around them", KwRows({{" 发货", "48 小时 "}, {"", ""}, {"包邮", "满 49"}}), true, false},
        {"only the switch changed", KwRows({{"发货", "48 小时"}, {"包邮", "满 49"}}), false, true},
        {"a reply changed", KwRows({{"发货", "72 小时"}, {"包邮", "满 49"}}), true, true},
        {"a row removed", KwRows({{"发货", "48 小时"}}), true, true},
        {"a row added", KwRows({{"发货", "48 小时"}, {"包邮", "满 49"}, {"退货", "七天"}}), true, true},
        {"a duplicate row always counts", KwRows({{"发货", "48 小时"}, {"包邮", "满 49"}, {"包邮", "满 49"}}), true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeywordRows(c.rows, {}).DifferFrom(table, c.autoReply), c.differ) << c.name;
    // Keywords are compared with their letter case, so "hi" is a change from "Hi".
    EXPECT_TRUE(KeywordRows(KwRows({{"hi", "1"}}), {}).DifferFrom(KwTable({{"Hi", "1"}}), true));
}

TEST(KeywordRowsTest, AnAcceptedSaveRebuildsTheTableFromTheRows)
{
    KeyWordReplyManager table = KwTable({{"old", "gone"}});
    // " Hi " is trimmed and takes the first place, the blank row is skipped, and "hi" becomes a
    // second entry because case matters. The last "Hi" then replaces the reply 1 with 3 in place,
    // which gives Hi/3 before hi/2. The entry "old" is gone because the table is rebuilt, not
    // added to.
    KeywordRows(KwRows({{" Hi ", "1"}, {"", ""}, {"hi", "2"}, {"Hi", "3"}}), {}).WriteTo(table, false);
    const std::vector<std::vector<wxString>> expected = {{"Hi", "3"}, {"hi", "2"}};
    EXPECT_EQ(table.GetKeyWordVec(), expected);
    // KwTable switches replies on by default, so the false here comes from WriteTo.
    EXPECT_FALSE(table.IsAutoReply());
}
