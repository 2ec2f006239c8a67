/*
 * Checks the functions that carry text between its plain form and HTML: escaping it for a page,
 * decoding it again, and working out what a page would show of it. Most cases are tables of input
 * and expected text, read as UTF-8 so that they may hold Chinese, and a mismatch prints its input.
 */
#include <gtest/gtest.h>

#include "dialogs/HtmlText.h"

namespace
{
struct TextCase
{
    const char* input;
    const char* expected;
};

} // namespace

TEST(ConvertTextToHtml, MakesEveryCharacterOfPlainTextShowLiterally)
{
    // What the function inserts must not be escaped again: "<c>" gives "&lt;c&gt;", never
    // "&amp;lt;c&amp;gt;". An entity already in the input is plain text and does get its ampersand
    // escaped.
    const TextCase cases[] = {
        {"a b", "a&nbsp;b"},
        {"\n", "<br />"},
        {"<c>", "&lt;c&gt;"},
        {"&lt;", "&amp;lt;"},
        {"\r", "\r"},
        {"\t", "\t"},
        {"\"", "&quot;"},
        {"'", "&apos;"},
        {"<b>x</b> & y\n", "&lt;b&gt;x&lt;/b&gt;&nbsp;&amp;&nbsp;y<br />"},
        {"", ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(ConvertTextToHtml(wxString::FromUTF8(c.input)), wxString::FromUTF8(c.expected)) << c.input;
}

TEST(UnescapeHtml, DecodesTheFiveEntitiesAmpersandLastAndChangesTheCallersText)
{
    // Decoding the ampersand first would turn "&amp;lt;" into "&lt;" and then into "<", one level
    // too far.
    const TextCase cases[] = {
        {"&amp;lt;", "&lt;"},
        {"&lt;b&gt;", "<b>"},
        {"&quot;&apos;", "\"'"},
        {"&nbsp;", "&nbsp;"},
        {"&amp;amp;", "&amp;"},
    };
    for (const TextCase& c : cases)
    {
        // The function rewrites its argument, so each row needs a variable of its own.
        wxString text = wxString::FromUTF8(c.input);
        const wxString answer = UnescapeHtml(text);
        EXPECT_EQ(answer, wxString::FromUTF8(c.expected)) << c.input;
        EXPECT_EQ(text, answer) << c.input;
    }
}

TEST(EscapeHtml, EscapesTheFiveCharactersOnlyAndRoundTripsThroughUnescape)
{
    EXPECT_EQ(EscapeHtml("a b\n<c> & \"d\" 'e'"), "a b\n&lt;c&gt; &amp; &quot;d&quot; &apos;e&apos;");
    wxString text = EscapeHtml(wxString::FromUTF8("&lt; 买家 <script>"));
    EXPECT_EQ(UnescapeHtml(text), wxString::FromUTF8("&lt; 买家 <script>"));
}

TEST(EscapeHtml, DropsBidiControlsThatWouldReorderAPageField)
{
    EXPECT_EQ(EscapeHtml(wxString(L"<\u202Eexe.gpj>")), wxString(L"&lt;exe.gpj&gt;"));
    EXPECT_EQ(ConvertTextToHtml(wxString(L"a \u2067b")), wxString(L"a&nbsp;b"));
}

TEST(HtmlShownText, CountsWhatThePageShowsWithoutItsMarkup)
{
    // Decimal and hexadecimal references both decode, and unknown entities stay as written. In the
    // last row a < without a closing > drops the rest of the text.
    const TextCase cases[] = {
        {"<font color='#ff0000'>abc</font>", "abc"},
        {"a&nbsp;b<br />c", "a bc"},
        {"&lt;b&gt;&amp;&#20320;&#x597D;", "<b>&你好"},
        {"&unknown; & &;", "&unknown; & &;"},
        {"a < b", "a "},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(HtmlShownText(wxString::FromUTF8(c.input)), wxString::FromUTF8(c.expected)) << c.input;
}

TEST(HtmlShownText, ARunOfAmpersandsWithoutSemicolonsCostsLinearly)
{
    // No time is measured here. Searching to the end of the text for each ampersand would take
    // about 20 billion steps, which shows as a test that hardly finishes.
    const wxString hostile(wxUniChar('&'), 200000);
    EXPECT_EQ(HtmlShownText(hostile).length(), hostile.length());
}
