/*
 * Checks that CarriableText::From puts U+FFFD in place of code points that UTF-8 cannot encode and
 * leaves other text as it is. The cases compare the exact result, then its length, then a round
 * trip through UTF-8.
 */
#include "CarriableText.h"

#include <gtest/gtest.h>

namespace
{
// Builds the text from raw numbers, since a UTF-8 literal has no valid way to hold 0xD800 or
// 0x110000.
wxString CarriableTextOf(std::initializer_list<wxUniChar::value_type> codePoints)
{
    wxString text;
    for (wxUniChar::value_type codePoint : codePoints)
        text += wxUniChar(codePoint);
    return text;
}
}

TEST(CarriableTextTest, CodePointsWithoutAUtf8FormBecomeTheReplacementCharacter)
{
    struct Case
    {
        const char* what;
        wxString text;
        wxString carried;
    };
    const Case cases[] = {
        {"ordinary text", wxString::FromUTF8("你好 a😀"), wxString::FromUTF8("你好 a😀")},
        {"a value above U+10FFFF", CarriableTextOf({'a', 0x110000, 'b'}), CarriableTextOf({'a', 0xFFFD, 'b'})},
        {"lone surrogates at both ends", CarriableTextOf({0xD800, 'x', 0xDFFF}), CarriableTextOf({0xFFFD, 'x', 0xFFFD})},
        {"the last code points on either side of the gap", CarriableTextOf({0xD7FF, 0xE000, 0x10FFFF}),
         CarriableTextOf({0xD7FF, 0xE000, 0x10FFFF})},
        {"nothing else", CarriableTextOf({0x110000}), CarriableTextOf({0xFFFD})},
        {"empty", wxString(), wxString()},
    };
    for (const Case& c : cases)
    {
        const wxString carried = CarriableText::From(c.text);
        EXPECT_EQ(carried, c.carried) << c.what;
        // One code point is replaced by one, so positions in the source text still fit the carried
        // text.
        EXPECT_EQ(carried.length(), c.text.length()) << c.what;
        EXPECT_EQ(wxString::FromUTF8(carried.utf8_str()), carried) << c.what << ": UTF-8 carries it";
    }
}
