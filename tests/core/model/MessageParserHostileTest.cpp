#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Message.h"
#include "MessageParser.h"
#include "PartDescription.h"

// Every arriving buyer message is parsed on the thread that receives messages: nothing a
// buyer sends may crash it or take more than linear time.

namespace
{
// Names each parameterised case after the `name` of its row.
const auto MessageParserHostileCaseName = [](const auto& info) { return std::string(info.param.name); };

const size_t OneMegabyte = 1 << 20;

wxString Repeat(const wxString& piece, size_t totalLength)
{
    wxString text;
    text.reserve(totalLength + piece.length());
    while (text.length() < totalLength)
        text += piece;
    return text;
}

// Bodies are built when a case runs: every test process registers all cases, and building
// twelve megabyte-sized texts there made each process start seconds late.
struct HostileCase
{
    const char* name;
    wxString (*makeBody)();
};

void PrintTo(const HostileCase& c, std::ostream* out)
{
    *out << c.name;
}

class MessageParserHostileCases : public ::testing::TestWithParam<HostileCase>
{
};

// The parts write the body back unchanged: nothing is lost, doubled or cut off.
TEST_P(MessageParserHostileCases, ParsesWithoutLoss)
{
    const wxString body = GetParam().makeBody();
    Message message(Message::Received);
    message.Parse(body);
    EXPECT_EQ(message.GetContent(), body);
}

INSTANTIATE_TEST_SUITE_P(
    LongTokens, MessageParserHostileCases,
    ::testing::Values(
        HostileCase{"LongBareImageName", [] { return wxString("[img:" + wxString('a', 30000) + "]"); }},
        HostileCase{"LongImageLink", [] { return wxString("[img:http://" + wxString('a', 30000) + ".com/" + wxString('b', 30000) + "]"); }},
        HostileCase{"LongLink", [] { return wxString("see http://" + wxString('a', 50000) + " end"); }},
        HostileCase{"LongLinkPath", [] { return wxString("http://a.korvex.test/" + Repeat("x/", 50000)); }},
        HostileCase{"LongEmojiCode", [] { return wxString("[emo:" + wxString('e', 50000) + "]"); }},
        HostileCase{"MegabyteLink", [] { return wxString("http://" + wxString('a', OneMegabyte)); }},
        HostileCase{"MegabyteOfOpenImageTokens", [] { return wxString(Repeat("[img:http://a.com/", OneMegabyte)); }},
        HostileCase{"MegabyteOfSchemes", [] { return wxString(Repeat("http://", OneMegabyte)); }},
        HostileCase{"MegabyteOfWww", [] { return wxString(Repeat("www.", OneMegabyte)); }},
        HostileCase{"MegabyteOfUnbalancedBrackets", [] { return wxString(Repeat("[[emo:]][img:[", OneMegabyte)); }},
        HostileCase{"MegabyteOfShortTokens", [] { return wxString(Repeat("[emo:1][img:www.a.cn]x www.b.cn,", OneMegabyte)); }},
        HostileCase{"MegabyteOfProductLinks", [] { return wxString(Repeat("http://shop.korvex.test/products/1 ", OneMegabyte)); }}),
    MessageParserHostileCaseName);

INSTANTIATE_TEST_SUITE_P(
    OddCharacters, MessageParserHostileCases,
    ::testing::Values(
        HostileCase{"EmbeddedNul", [] { return wxString(std::wstring(L"a\0[emo:\0]http://x.com\0", 22)); }},
        HostileCase{"LoneSurrogatesAndNonCharacters", [] { return wxString(L"\xD800[emo:\xDFFF]\xFFFE http://a.com/\xFFFF [img:http://a.com/\x10FFFF]"); }},
        HostileCase{"ReplacementCharacters", [] { return wxString::FromUTF8("\xEF\xBF\xBD[img:\xEF\xBF\xBD]www.\xEF\xBF\xBD"); }},
        HostileCase{"FullWidthLookalikes", [] { return wxString::FromUTF8("［emo:1］ｈｔｔｐ://a.com [ＩＭＧ:http://a.com/1.png]"); }},
        HostileCase{"BytesTakenAsLatin1", [] { return wxString("\xff\xfe[emo:\xc3]\x80http://\xe9.com", wxConvISO8859_1); }}),
    MessageParserHostileCaseName);

TEST(MessageParserHostileTest, InvalidUtf8BecomesAnEmptyBody)
{
    // wxString answers an empty text for bytes that are not UTF-8; that is a welcome message.
    const Message message = Message::Create(Message::Received, "b@korvex.test", "s@korvex.test",
                                            wxString::FromUTF8("\xC3\x28[emo:\xFF]"), wxDateTime::Now(), true);
    EXPECT_EQ(DescribeParts(message.GetParts()), std::vector<std::string>{"welcome"});
}

TEST(MessageParserHostileTest, MegabyteBodyOfMixedTokensKeepsEveryPart)
{
    const wxString piece = "[emo:1][img:http://a.korvex.test/i.png]t http://evil.example/p ";
    const wxString body = Repeat(piece, OneMegabyte);
    const size_t pieces = body.length() / piece.length();
    const MessageParseResult result = MessageParser().ParseBody(body);
    EXPECT_TRUE(result.hasIllegalLink);
    EXPECT_EQ(result.parts.size(), pieces * 5);
    EXPECT_EQ(MessageParser().ParseMasked(body).parts.size(), pieces * 5);
}

// Two threads parse at the same time; each must get the illegal-link answer of its own body.
TEST(MessageParserConcurrencyTest, EachParseGetsItsOwnIllegalLinkAnswer)
{
    const wxString foreign = "buy at http://evil.example/shop now";
    const wxString own = "see http://www.korvex.test/shop and [emo:2]";
    std::atomic<int> wrongAnswers{0};
    const auto parseMany = [&wrongAnswers](const wxString& body, bool expected) {
        for (int round = 0; round < 2000; ++round)
        {
            if (Message::GetParser()->ParseBody(body).hasIllegalLink != expected)
                ++wrongAnswers;
            Message message = Message::Create(Message::Received, "b", "s", body, wxDateTime::Now(), false);
            if (message.GetIsIllegalLink() != expected)
                ++wrongAnswers;
        }
    };
    std::thread foreignThread(parseMany, foreign, true);
    std::thread ownThread(parseMany, own, false);
    foreignThread.join();
    ownThread.join();
    EXPECT_EQ(wrongAnswers.load(), 0);
}
}
