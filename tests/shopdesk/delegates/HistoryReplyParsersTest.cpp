/*
 * Feeds JSON replies to the parsers of message history and checks what they make of good, odd and
 * broken data. Templates hold the expectations that the personal and group variants share, and
 * each runs a table of rows in which a row names its data, whether the parse must succeed and what
 * to check afterwards. The signed-in user set by the fixture decides whether a message counts as
 * sent or received, so it has to be in place before a reply is parsed. The parsers differ in how
 * they read times: the history pages take text, the seller history takes milliseconds.
 */
#include <memory>

#include <gtest/gtest.h>

#include "ReplyFeeder.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "protocol/GroupMessageHistoryPageQueryResult.h"
#include "protocol/GroupMessageHistoryQueryResult.h"
#include "protocol/MessageHistoryPageQueryResult.h"
#include "protocol/MessageHistoryQueryResult.h"
#include "protocol/MessageSellerHistoryQueryResult.h"

namespace
{
// A message whose sender is this jid, letter for letter, is a sent one; the other jid is only the
// partner the parsers are created with.
const char* const HistoryOwnJid = "shop1@im.korvex.test";
const char* const HistoryPeer = "buyer1@im.korvex.test";

// The history parsers read the signed-in user from the registry.
class HistoryReplyParsersTest : public ::testing::Test
{
protected:
    void SetUp() override { UserManager::Instance()->SetCurrentUser(std::make_shared<UserInfo>(HistoryOwnJid)); }
    // The registry is shared by the whole process, so the user is taken out again and later tests
    // do not run signed in.
    void TearDown() override { UserManager::Instance()->SetCurrentUser(nullptr); }
};

// The data of this reply is the bare page count, and the total stands beside the data rather than
// inside it. Only an integer that fits an int is a count; 9007199254740993 is far beyond that and
// fails the reply instead of being cut down.
template <typename Parser>
void ExpectPageCount()
{
    using Row = ParserCase<Parser>;
    const auto make = [] { return std::make_unique<Parser>(HistoryPeer, 1); };
    for (const Row& row : std::vector<Row>{
             {"count", "3", true,
              [](const Parser& p) {
                  EXPECT_EQ(p.GetPageCount(), 3);
                  EXPECT_EQ(p.GetSearchFlag(), 1);
                  EXPECT_EQ(p.GetUserJid(), HistoryPeer);
              }},
             {"count as text", R"("3")", false, nullptr},
             {"null", "null", false, nullptr},
             {"object", R"({"pages":3})", false, nullptr},
             {"past an int", "9007199254740993", false, nullptr},
         })
    {
        SCOPED_TRACE(row.name);
        std::unique_ptr<Parser> parser = make();
        ReplyFeeder::Im(*parser, row.data, R"("total":170)");
        EXPECT_EQ(parser->IsHttpOk(), row.parsed);
        // Rows that must fail carry no check function, so it may be called only for those that
        // parse.
        if (row.parsed)
        {
            EXPECT_EQ(parser->GetTotal(), 170);
            row.check(*parser);
        }
    }
    // A total sent as text is not an error: the reply still succeeds and the total stays 0.
    Parser withoutTotal(HistoryPeer, 0);
    ReplyFeeder::Im(withoutTotal, "2", R"("total":"170")");
    EXPECT_TRUE(withoutTotal.IsHttpOk());
    EXPECT_EQ(withoutTotal.GetTotal(), 0);
}

// The list rules every history parser shares.
template <typename Parser>
std::vector<ParserCase<Parser>> BrokenHistoryRows()
{
    // A missing list fails the reply, while an empty one is a valid page without messages. Each
    // failing row has a null check.
    return {
        {"results missing", "{}", false, nullptr},
        {"results an object", R"({"results":{}})", false, nullptr},
        {"element a text", R"({"results":["hi"]})", false, nullptr},
        {"data a list", "[]", false, nullptr},
        {"data null", "null", false, nullptr},
        {"empty results", R"({"results":[]})", true, [](const Parser& p) { EXPECT_TRUE(p.GetMessages().empty()); }},
    };
}

// The parser is created with search flag 0, which the first row reads back. Its adjacent literals
// join into one JSON text of two messages.
template <typename Parser>
void ExpectHistoryPage()
{
    using Row = ParserCase<Parser>;
    std::vector<Row> rows = {
        Row{"sent and received, case-sensitive",
            R"({"results":[)"
            R"({"sender":{"userjid":"shop1@im.korvex.test","nickname":"小店","idtype":2},)"
            R"("accepter":{"userjid":"buyer1@im.korvex.test","nickname":"买家一","idtype":1},)"
            R"("message":"您好，在的","createtime":"2026-03-04 05:06:07"},)"
            R"({"sender":{"userjid":"Shop1@im.korvex.test"},"message":"hi","createtime":"2026/03/04 05:06"}]})",
            true,
            [](const Parser& p) {
                const auto messages = p.GetMessages();
                ASSERT_EQ(messages.size(), 2u);
                EXPECT_EQ(messages[0].GetDirection(), Message::Sent);
                EXPECT_EQ(messages[0].GetContent(), wxString::FromUTF8("您好，在的"));
                EXPECT_EQ(messages[0].GetFromNickName(), wxString::FromUTF8("小店"));
                EXPECT_EQ(messages[0].GetToNickName(), wxString::FromUTF8("买家一"));
                EXPECT_EQ(messages[0].GetFromIdType(), 2);
                EXPECT_EQ(messages[0].GetToIdType(), 1);
                EXPECT_EQ(messages[0].GetTime(), wxDateTime(4, wxDateTime::Mar, 2026, 5, 6, 7));
                // "Shop1" differs from the signed-in "shop1" in one capital, which is enough to
                // make the message a received one.
                EXPECT_EQ(messages[1].GetDirection(), Message::Received);
                // Slashes and missing seconds do not fit the expected form, so the time is left
                // invalid while the message itself is kept.
                EXPECT_FALSE(messages[1].GetTime().IsValid());
                EXPECT_EQ(messages[1].GetToIdType(), 0);
                EXPECT_EQ(p.GetUserJid(), HistoryPeer);
                EXPECT_EQ(p.GetSearchFlag(), 0);
            }},
        Row{"party of another kind counts as absent, time a number", R"({"results":[{"sender":"x","createtime":5}]})",
            true,
            [](const Parser& p) {
                const auto messages = p.GetMessages();
                ASSERT_EQ(messages.size(), 1u);
                // A sender that is plain text counts as no sender at all, so the message cannot be
                // the user's own. The number 5 is no time for these parsers either.
                EXPECT_EQ(messages[0].GetDirection(), Message::Received);
                EXPECT_FALSE(messages[0].GetTime().IsValid());
            }},
    };
    for (const Row& row : BrokenHistoryRows<Parser>())
        rows.push_back(row);
    RunParserCases<Parser>([] { return std::make_unique<Parser>(HistoryPeer, 0); }, rows);
}
}

TEST_F(HistoryReplyParsersTest, PageCountsTakeAnIntegerAndTheTotalBesideIt)
{
    ExpectPageCount<MessageHistoryPageQueryResult>();
    ExpectPageCount<GroupMessageHistoryPageQueryResult>();
}

TEST_F(HistoryReplyParsersTest, HistoryPagesReadLocalTimeTextAndDirection)
{
    ExpectHistoryPage<MessageHistoryQueryResult>();
    ExpectHistoryPage<GroupMessageHistoryQueryResult>();
}

// Here numbers are the right form for time and sequence id, and text is not: the second message
// has both as text and ends up with an invalid time and an empty id, but still parses.
TEST_F(HistoryReplyParsersTest, DiffMessagesReadMillisecondsAndExactSequenceIds)
{
    using Row = ParserCase<MessageSellerHistoryQueryResult>;
    std::vector<Row> rows = {
        Row{"two",
            R"({"results":[{"sender":{"userjid":"buyer1@im.korvex.test","idtype":1},)"
            R"("accepter":{"userjid":"shop1@im.korvex.test","idtype":2},"message":"在吗","createtime":0,)"
            R"("seq":9007199254740993,"msgId":"M-9","msgSubject":"endService"},)"
            R"({"sender":{"userjid":"shop1@im.korvex.test"},"message":"x","createtime":"2026-03-04 05:06:07","seq":"12"}]})",
            true,
            [](const auto& p) {
                const auto messages = p.GetMessages();
                ASSERT_EQ(messages.size(), 2u);
                EXPECT_EQ(messages[0].GetDirection(), Message::Received);
                // Zero is a real time, the start of 1970 in UTC, and must not be taken for a
                // missing one.
                EXPECT_EQ(messages[0].GetTime().GetValue(), 0);
                // This is 2^53 + 1, the first whole number a double cannot hold; read through one
                // it would end in 992.
                EXPECT_EQ(messages[0].GetSeqId(), "9007199254740993");
                EXPECT_EQ(messages[0].GetUid(), "M-9");
                EXPECT_EQ(messages[0].GetSubject(), "endService");
                EXPECT_EQ(messages[0].GetContent(), wxString::FromUTF8("在吗"));
                EXPECT_EQ(messages[1].GetDirection(), Message::Sent);
                EXPECT_FALSE(messages[1].GetTime().IsValid());
                EXPECT_TRUE(messages[1].GetSeqId().empty());
                EXPECT_EQ(p.GetUserJid(), HistoryPeer);
            }},
        Row{"milliseconds", R"({"results":[{"createtime":1767225600000}]})", true,
            [](const auto& p) {
                // 1767225600000 ms is midnight of 1 January 2026 in UTC. FromTimezone reads the
                // date as UTC, so the comparison holds in whatever zone the test runs.
                EXPECT_EQ(p.GetMessages().at(0).GetTime(),
                          wxDateTime(1, wxDateTime::Jan, 2026).FromTimezone(wxDateTime::UTC));
            }},
    };
    for (const Row& row : BrokenHistoryRows<MessageSellerHistoryQueryResult>())
        rows.push_back(row);
    RunParserCases<MessageSellerHistoryQueryResult>(
        [] { return std::make_unique<MessageSellerHistoryQueryResult>(HistoryPeer); }, rows);
}
