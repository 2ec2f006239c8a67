/*
 * Checks three sets of chat rules that need no window: cutting a text at a keyword, finding the
 * day a history search starts, and pairing the loading and failure sizes of a picture. Each test
 * runs a table of inputs through static functions and compares the results.
 */
#include <gtest/gtest.h>

#include "chat/conversation/ChatPictures.h"
#include "chat/info/ChatHistory.h"

namespace
{
using Pieces = std::vector<ChatHistory::Piece>;

}

TEST(ChatHistoryRulesTest, TextIsCutAtEveryOccurrenceOfTheKeyword)
{
    const wxString order = wxString::FromUTF8("订单");
    struct Case
    {
        const char* text;
        wxString keyword;
        Pieces pieces;
    };
    // A piece marked true is an occurrence of the keyword. No empty pieces appear at the ends or
    // between adjacent occurrences, and case matters: "Ab" stays plain text for the keyword "ab".
    const std::vector<Case> cases = {
        {"订单x订单", order, {{order, true}, {"x", false}, {order, true}}},
        {"订单x", order, {{order, true}, {"x", false}}},
        {"y", order, {{"y", false}}},
        {"订单订单", order, {{order, true}, {order, true}}},
        {"Ab ab", "ab", {{"Ab ", false}, {"ab", true}}},
        // An empty keyword cuts nothing and ends.
        {"订单", wxString(), {{order, false}}},
        {"", order, {}},
    };
    for (const Case& row : cases)
        EXPECT_EQ(ChatHistory::SplitByKeyword(wxString::FromUTF8(row.text), row.keyword), row.pieces) << row.text;
}

TEST(ChatHistoryRulesTest, ASearchStartsAtTheStartOfTheDayTheRangeGoesBackTo)
{
    // A Monday at ten.
    const wxDateTime monday(14, wxDateTime::Dec, 2026, 10, 0, 0);
    ASSERT_EQ(monday.GetWeekDay(), wxDateTime::Mon);
    struct Case
    {
        int entry;
        wxDateTime start;
    };
    // Dates given without a time mean midnight, so the ten o'clock of the input must be dropped.
    // Entry 0 goes back 7 days and entry 1 goes back 15, while entries 3 and -1 have no start and
    // give an invalid date.
    const std::vector<Case> cases = {
        {0, wxDateTime(7, wxDateTime::Dec, 2026)},
        {1, wxDateTime(29, wxDateTime::Nov, 2026)},
        {2, wxDateTime(14, wxDateTime::Nov, 2026)},
        {3, wxDateTime()},
        {-1, wxDateTime()},
    };
    for (const Case& row : cases)
    {
        const wxDateTime start = ChatHistory::SearchStart(row.entry, monday);
        ASSERT_EQ(start.IsValid(), row.start.IsValid()) << row.entry;
        if (start.IsValid())
        {
            EXPECT_EQ(start, row.start) << row.entry << " " << start.FormatISOCombined();
        }
    }
}

TEST(ChatHistoryRulesTest, AFailedPictureKeepsItsSizeThroughARetry)
{
    struct Case
    {
        int loading;
        int failure;
    };
    for (const Case& row : {Case{221, 224}, Case{222, 225}, Case{223, 226}})
    {
        EXPECT_EQ(ChatPictures::FailedSizeFor(row.loading), row.failure);
        EXPECT_EQ(ChatPictures::LoadingSizeFor(row.failure), row.loading);
    }
    // A size outside the three pairs falls back to the first pair: 224 for a failure, 221 for
    // loading.
    EXPECT_EQ(ChatPictures::FailedSizeFor(120), 224);
    EXPECT_EQ(ChatPictures::LoadingSizeFor(0), 221);
}
