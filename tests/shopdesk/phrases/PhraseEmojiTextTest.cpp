/*
 * Checks how PhraseEmojiText::Split cuts a phrase into text and emoji pieces, asking a lookup
 * passed in by the caller for the id behind each name. The table compares a compact written form
 * of the pieces, and a last case feeds in a very long phrase of unknown names.
 */
#include <gtest/gtest.h>

#include "phrases/PhraseEmojiText.h"

namespace
{
// "text" pieces as they are, emoji as "<id>".
wxString Pieces(const wxString& phrase)
{
    // Knows a single name; an empty id tells Split that the name is unknown.
    const auto lookup = [](const wxString& name) {
        return name == wxString::FromUTF8("微笑") ? wxString("ee_1") : wxString();
    };
    wxString shown;
    // The braces make piece borders visible: "{a[表情:]b}" is one text piece, while "{a}{[表情:]b}"
    // would be two and fail.
    for (const PhraseEmojiText::Piece& piece : PhraseEmojiText::Split(phrase, lookup))
        shown += piece.emojiId.empty() ? "{" + piece.text + "}" : "<" + piece.emojiId + ">";
    return shown;
}
} // namespace

TEST(PhraseEmojiTextTest, KnownTokensBecomeEmojiAndEverythingElseStaysText)
{
    struct Case
    {
        const char* name;
        const char* phrase;
        const char* pieces;
    };
    const Case cases[] = {
        {"word, emoji, word", "好[表情:微笑]谢谢", "{好}<ee_1>{谢谢}"},
        {"a phrase ending in an emoji ends with it", "[表情:微笑]", "<ee_1>"},
        {"two emoji in a row", "[表情:微笑][表情:微笑]", "<ee_1><ee_1>"},
        {"an empty name stays literal", "a[表情:]b", "{a[表情:]b}"},
        {"an unknown name stays literal", "a[表情:大笑]b", "{a[表情:大笑]b}"},
        {"a token without its end is plain text", "a[表情:微笑", "{a[表情:微笑}"},
        {"an unknown name may hide a real token", "[表情:[表情:微笑]!", "{[表情:}<ee_1>{!}"},
        {"no token", "plain", "{plain}"},
        {"a line break of the phrase's own stays", "a\nb", "{a\nb}"},
        {"empty phrase", "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Pieces(wxString::FromUTF8(c.phrase)), wxString::FromUTF8(c.pieces));
    }
}

TEST(PhraseEmojiTextTest, ManyUnknownTokensCostOnePassOverThePhrase)
{
    // 20,000 tokens of 6 characters make 120,000 characters, all of which must come back joined in
    // a single text piece.
    wxString phrase;
    for (int i = 0; i < 20000; ++i)
        phrase += wxString::FromUTF8("[表情:x]");
    const auto pieces = PhraseEmojiText::Split(phrase, [](const wxString&) { return wxString(); });
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].text, phrase);
}
