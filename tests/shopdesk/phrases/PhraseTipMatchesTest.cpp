/*
 * Checks how a keyword is matched against the team's and the merchant's own phrases, and how a
 * matched phrase is shortened to a row title. Small groups built in memory go into the search, and
 * each result is flattened to one text of phrase and start position, so a wrong order, a missing
 * row and a wrong position all fail the same comparison. No window is opened: the title rule is
 * called as a static function.
 */
#include <gtest/gtest.h>

#include "phrases/PhraseTipMatches.h"
#include "phrases/ShortcutPhraseTipDialog.h"

namespace
{

// Phrase uids count from 1 within the group, so the second phrase of "T1" gets "T1-2".
PhraseGroup TipGroup(const char* uid, std::initializer_list<const char*> phrases)
{
    PhraseGroup group;
    group.SetUid(uid);
    int number = 0;
    for (const char* text : phrases)
    {
        PhraseContent phrase(wxString::Format("%s-%d", uid, ++number));
        phrase.SetPhrasecontent(wxString::FromUTF8(text));
        group.AddPhrase(phrase);
    }
    return group;
}

// "phrase@position" per offered row, in order.
std::vector<wxString> Offered(const std::vector<PhraseTipMatches::Match>& matches)
{
    std::vector<wxString> rows;
    for (const auto& match : matches)
        rows.push_back(wxString::Format("%s@%d", match.phrase, match.position));
    return rows;
}

wxString TipRepeat(const char* piece, size_t times)
{
    wxString text;
    for (size_t i = 0; i < times; ++i)
        text += wxString::FromUTF8(piece);
    return text;
}
} // namespace

TEST(PhraseTipMatchesTest, TeamPhrasesComeFirstAndRowsFollowWhereTheKeywordStarts)
{
    const std::vector<PhraseGroup> team = {TipGroup("T1", {"退货请联系售后", "Hello 顾客"}),
                                           TipGroup("T2", {"七天无理由退换"})};
    const std::vector<PhraseGroup> personal = {TipGroup("P1", {"亲，在的", "hello 亲"}), TipGroup("P2", {})};
    struct Case
    {
        const char* name;
        const char* keyword;
        std::vector<const char*> rows;
    };
    // Positions count characters from 0, not UTF-8 bytes: in "hello 亲" five letters and a space
    // come first, giving 6, and in "七天无理由退换" the keyword follows five characters, giving 5.
    const Case cases[] = {
        {"an empty keyword offers everything in the order given",
         "",
         {"退货请联系售后@0", "Hello 顾客@0", "七天无理由退换@0", "亲，在的@0", "hello 亲@0"}},
        {"case matters", "Hello", {"Hello 顾客@0"}},
        {"lower case finds only lower case", "hello", {"hello 亲@0"}},
        {"an earlier start goes first, equal starts keep their order",
         "亲",
         {"亲，在的@0", "hello 亲@6"}},
        {"a later start stands after an earlier one across sources", "退", {"退货请联系售后@0", "七天无理由退换@5"}},
        {"nothing matches", "发票", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<wxString> expected;
        for (const char* row : c.rows)
            expected.push_back(wxString::FromUTF8(row));
        EXPECT_EQ(Offered(PhraseTipMatches::Find(team, personal, wxString::FromUTF8(c.keyword))), expected);
    }
}

TEST(PhraseTipMatchesTest, AddingAnswersWhetherAnythingWasFound)
{
    // The same vector goes through all three calls. The second adds "abc" and "xbc", both matching
    // at 1; the third has no groups and answers false although two rows are already there, so the
    // answer is about that call alone.
    std::vector<PhraseTipMatches::Match> matches;
    EXPECT_FALSE(PhraseTipMatches::AddMatching(matches, {TipGroup("G", {"abc"})}, "x"));
    EXPECT_TRUE(PhraseTipMatches::AddMatching(matches, {TipGroup("G", {"abc", "xbc"})}, "bc"));
    EXPECT_FALSE(PhraseTipMatches::AddMatching(matches, {}, ""));
    EXPECT_EQ(matches.size(), 2u);
}

TEST(PhraseTipMatchesTest, RowTitlesShowAtMost29CharactersAndTheFullPhraseStaysWithTheRow)
{
    struct Case
    {
        const char* name;
        wxString phrase;
        wxString title;
    };
    // The limit counts characters of the phrase: 29 pass unchanged, while 30 become 29 plus three
    // dots, a title of 32.
    const Case cases[] = {
        {"29 whole", TipRepeat("亲", 29), TipRepeat("亲", 29)},
        {"30 cut", TipRepeat("亲", 30), TipRepeat("亲", 29) + "..."},
        {"hostile length", TipRepeat("a", 100000), TipRepeat("a", 29) + "..."},
        {"empty", "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShortcutPhraseTipDialog::RowTitle(c.phrase), c.title);
    }
}
