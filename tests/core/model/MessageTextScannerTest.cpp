/*
 * Holds the scanners for tokens, links and link hosts against regular expressions on random text,
 * and against fixed tables for what random text seldom reaches. Each regex test draws a text from
 * RandomText, runs pattern and scanner on it, and first compares whether both found something,
 * then where. The generator lives in the fixture, which gtest builds anew for each test, so the
 * tests start from the same seed and a failure comes back on the next run. Patterns and scanners
 * must change together.
 */
#include <gtest/gtest.h>

#include <random>
#include <regex>

#include "MessageTextScanner.h"

// The scanners replace std::regex, which overflows the stack on long input; on short input
// the regex is a safe reference, so the scanners are held against it on many random texts
// made of the characters the grammar cares about.

namespace
{
const auto Flags = std::regex_constants::ECMAScript | std::regex_constants::icase;

// Joins 0 to 24 picks, each a single character or a whole piece. The pieces matter because single
// characters would seldom line up into a link start or a token prefix by chance.
std::wstring RandomText(std::mt19937& random)
{
    static const std::wstring alphabet = L"htpsfw:/.aZ1-[]imgeo,?&@ x";
    static const std::vector<std::wstring> pieces = {L"http://", L"https://", L"ftp://", L"www.", L"[img:",
                                                     L"[emo:", L".com", L".test", L":80"};
    std::uniform_int_distribution<size_t> length(0, 24);
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() + pieces.size() - 1);
    std::wstring text;
    for (size_t n = length(random); n > 0; --n)
    {
        const size_t choice = pick(random);
        if (choice < alphabet.size())
            text += alphabet[choice];
        else
            text += pieces[choice - alphabet.size()];
    }
    return text;
}

class MessageTextScannerAgainstRegex : public ::testing::Test
{
protected:
    std::mt19937 random{20261213};
    static constexpr int Rounds = 20000;
};

TEST_F(MessageTextScannerAgainstRegex, TokensMatchTheTokenPattern)
{
    // The code needs at least one character and no bracket inside, so "[img:]" is no token. For
    // "[img:a]" the token runs from 0 to 7 and its code from 5 to 6.
    const std::wregex image(L"\\[img:([^\\]\\[]+)\\]", Flags);
    for (int round = 0; round < Rounds; ++round)
    {
        const std::wstring text = RandomText(random);
        std::wsmatch match;
        const bool found = std::regex_search(text, match, image);
        const auto token = MessageTextScanner::FindToken(text, 0, L"[img:");
        // Stops the test when the two disagree, because the checks below read through the
        // optional, which must hold a value. Narrowing the text for the message loses nothing, as
        // the alphabet is plain ASCII.
        ASSERT_EQ(found, token.has_value()) << std::string(text.begin(), text.end());
        if (found)
        {
            EXPECT_EQ(static_cast<size_t>(match.position(0)), token->begin);
            EXPECT_EQ(static_cast<size_t>(match.position(0) + match.length(0)), token->end);
            EXPECT_EQ(match.str(1), text.substr(token->codeBegin, token->codeEnd - token->codeBegin));
        }
    }
}

TEST_F(MessageTextScannerAgainstRegex, WholeLinkMatchesTheWholeLinkPattern)
{
    const std::wregex whole(
        L"((https?|ftp)://|www\\.)[-a-zA-Z0-9.]+\\.([a-zA-Z]{2,4})(:\\d+)?(/[-a-zA-Z0-9.~!@#$%^&*+?:_/=<>;,]*)?",
        Flags | std::regex_constants::nosubs);
    for (int round = 0; round < Rounds; ++round)
    {
        const std::wstring text = RandomText(random);
        ASSERT_EQ(std::regex_match(text, whole), MessageTextScanner::IsWholeLink(text))
            << std::string(text.begin(), text.end());
    }
}

TEST_F(MessageTextScannerAgainstRegex, LinksMatchTheSearchAndHeadPatterns)
{
    const std::wregex search(
        L"((https?|ftp)://|www\\.)[-a-zA-Z0-9.\\.]+([a-zA-Z]{0,4})(:\\d+)?(/[-a-zA-Z0-9.~!@#$%^&*+?:_/=<>;]*)?",
        Flags | std::regex_constants::nosubs);
    const std::wregex head(L"(((https?|ftp)://|www\\.)[-a-zA-Z0-9.]+\\.?)", Flags);
    for (int round = 0; round < Rounds; ++round)
    {
        const std::wstring text = RandomText(random);
        std::wsmatch match;
        const bool found = std::regex_search(text, match, search);
        const auto link = MessageTextScanner::FindLink(text, 0);
        ASSERT_EQ(found, link.has_value()) << std::string(text.begin(), text.end());
        if (!found)
            continue;
        EXPECT_EQ(static_cast<size_t>(match.position(0)), link->begin);
        EXPECT_EQ(static_cast<size_t>(match.position(0) + match.length(0)), link->end);
        // Kept in a named variable because the match results point into the string they were made
        // from.
        const std::wstring linkText = match.str(0);
        std::wsmatch headMatch;
        ASSERT_TRUE(std::regex_search(linkText, headMatch, head));
        EXPECT_EQ(headMatch.position(0), 0);
        EXPECT_EQ(static_cast<size_t>(headMatch.length(0)), link->headEnd - link->begin);
    }
}

TEST_F(MessageTextScannerAgainstRegex, HostIsThePatternsCaptureWhenGiven)
{
    // Both groups are optional, so the search matches at position 0 even when it captures nothing.
    const std::wregex host(L"(?:(?:https?|ftp)://)?([-a-zA-Z0-9.]+\\.[a-zA-Z]{2,4})?", Flags);
    for (int round = 0; round < Rounds; ++round)
    {
        const std::wstring text = RandomText(random);
        std::wsmatch match;
        ASSERT_TRUE(std::regex_search(text, match, host));
        const std::wstring found = MessageTextScanner::FindLinkHost(text);
        // An empty answer is not compared, as the scanner also refuses hosts that the pattern
        // would cut short; the table in the next test lists such cases.
        if (!found.empty())
        {
            ASSERT_EQ(match.str(1), found) << std::string(text.begin(), text.end());
        }
    }
}

TEST(MessageTextScannerTest, HostOnlyWhenItIsTheWholeHostName)
{
    const std::vector<std::pair<std::wstring, std::wstring>> cases = {
        {L"http://a.korvex.test/x", L"a.korvex.test"},
        {L"korvex.test:8080", L"korvex.test"},
        {L"FTP://korvex.test?q#f", L"korvex.test"},
        {L"www.korvex.test#top", L"www.korvex.test"},
        {L"http://evil.korvex.testx", L""},       // the pattern alone would cut at "test"
        {L"http://korvex.test1/x", L""},          // a digit after the top-level name
        {L"http://korvex.test@evil.example", L""}, // user part before a foreign host
        {L"http://korvex.test./x", L""},
        {L"see http://korvex.test", L""},          // the host must start the address
        {L"http://localhost/x", L""},
        {L"", L""},
    };
    for (const auto& [address, host] : cases)
        EXPECT_EQ(MessageTextScanner::FindLinkHost(address), host) << std::string(address.begin(), address.end());
}

TEST(MessageTextScannerTest, SearchesResumeAtTheGivenPosition)
{
    // Searching from 1 skips the first token, whose bracket is at 0. The link starts at 8, so from
    // 9 only "ww.a.com" is left, which no longer starts a link.
    const std::wstring text = L"[emo:a] www.a.com [emo:b]";
    const auto second = MessageTextScanner::FindToken(text, 1, L"[emo:");
    ASSERT_TRUE(second);
    EXPECT_EQ(text.substr(second->codeBegin, 1), L"b");
    EXPECT_FALSE(MessageTextScanner::FindLink(text, 9));
}
}
