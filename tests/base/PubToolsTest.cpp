/*
 * Checks the string helpers of PubTools: fresh identifiers, parameter lookup, number parsing,
 * UTF-8 conversion and the clean-up of names for display. Most tests walk a table of inputs and
 * expected results and print the failing input. The three name tests build on each other's rules:
 * bidi controls are dropped, a name may be wrapped in an isolate of its own, and other controls
 * become blanks.
 */
#include <regex>
#include <set>

#include <gtest/gtest.h>

#include "PubTools.h"

TEST(PubToolsTest, GenerateUUIDIsUpperCaseGroupedAndFresh)
{
    // Lower-case hex digits, braces or missing hyphens would all fail this pattern.
    const std::regex form("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
    std::set<wxString> seen;
    for (int i = 0; i < 200; ++i)
    {
        const wxString id = PubTools::GenerateUUID();
        EXPECT_TRUE(std::regex_match(id.ToStdString(), form)) << id;
        // The second member of what insert returns is false when the value was already in the set,
        // which exposes a repeat among the 200.
        EXPECT_TRUE(seen.insert(id).second) << "repeated " << id;
    }
}

TEST(PubToolsTest, FindParamValue)
{
    struct Case { const char* text; const char* key; const char* value; };
    const Case cases[] = {
        {"korveximseller:?sellerid=42&userid=7", "sellerid", "42"},
        {"korveximseller:?sellerid=42&userid=7", "userid", "7"},
        {"ImProtocol:SendOrder?OrderId=123&OrderUrl=http://x/y?a=1", "OrderId", "123"},
        {"responsecode=x505", "responsecode", "x505"},
        {"sellerid=42", "id", ""},
        {"a=1&b=", "b", ""},
        {"a=1", "c", ""},
        {"", "a", ""},
    };
    // The key must match a whole parameter name: "id" finds nothing in "sellerid=42". The value
    // ends at the next ampersand, so OrderId gives "123" even though a URL follows. An absent key
    // and an empty value both give an empty string.
    for (const Case& c : cases)
        EXPECT_EQ(PubTools::FindParamValue(wxString::FromUTF8(c.text), c.key), wxString::FromUTF8(c.value))
            << c.text << " / " << c.key;
}

TEST(PubToolsTest, WXStringToWXLongLong)
{
    // This is the largest signed 64-bit value, so parsing through a narrower type would fail here.
    EXPECT_EQ(PubTools::WXStringToWXLongLong("9223372036854775807"), wxLongLong(wxLL(9223372036854775807)));
    EXPECT_EQ(PubTools::WXStringToWXLongLong("-15"), wxLongLong(-15));
    // Trailing text spoils the whole number: the result is 0, not the leading 12. A caller can't
    // tell this from a real zero.
    EXPECT_EQ(PubTools::WXStringToWXLongLong("12abc"), wxLongLong(0));
    EXPECT_EQ(PubTools::WXStringToWXLongLong(""), wxLongLong(0));
}

TEST(PubToolsTest, StrToUtf8WGivesUtf8Bytes)
{
    EXPECT_EQ(PubTools::StrToUtf8W(L"a\u4f60\u597d.png"), std::string("a\xe4\xbd\xa0\xe5\xa5\xbd.png"));
    EXPECT_EQ(PubTools::StrToUtf8W(L""), std::string());
}

TEST(PubToolsTest, StripBidiControlsDropsEmbeddingsOverridesAndIsolates)
{
    struct Case { const wchar_t* text; const wchar_t* kept; };
    const Case cases[] = {
        {L"\u202Eexe.gpj", L"exe.gpj"},
        {L"a\u202Ab\u202Bc\u202Cd\u202De", L"abcde"},
        {L"\u2066x\u2067y\u2068z\u2069", L"xyz"},
        // Neighbours of the ranges and the plain marks stay: they reorder nothing.
        {L"\u2029\u202F\u2065\u206A\u200E\u200F", L"\u2029\u202F\u2065\u206A\u200E\u200F"},
        {L"小美 ok", L"小美 ok"},
        {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PubTools::StripBidiControls(wxString(c.text)), wxString(c.kept)) << wxString(c.text).utf8_string();
}

TEST(PubToolsTest, IsolatedNameKeepsItsDirectionToItself)
{
    struct Case { const wchar_t* name; const wchar_t* shown; };
    const Case cases[] = {
        {L"\u0645\u062D\u0645\u062F \u05E9\u05DC\u05D5\u05DD",
         L"\u200E\u2068\u0645\u062D\u0645\u062F \u05E9\u05DC\u05D5\u05DD\u2069"},
        {L"小美", L"\u200E\u2068小美\u2069"},
        // A name's own isolate ends or openings would close ours early or keep it open.
        {L"a\u2069\u202Eb", L"\u200E\u2068ab\u2069"},
        {L"\u2067x", L"\u200E\u2068x\u2069"},
        {L"\u2069", L""},
        {L"", L""},
    };
    // The expected form is a left-to-right mark, a first-strong isolate, the name without its bidi
    // controls, and the closing isolate. A name with nothing left after stripping gives an empty
    // string, not an empty pair of marks.
    for (const Case& c : cases)
        EXPECT_EQ(PubTools::IsolatedName(wxString(c.name)), wxString(c.shown)) << wxString(c.name).utf8_string();
}

TEST(PubToolsTest, OneLineNameTurnsEveryControlIntoABlankAndDropsBidiControls)
{
    struct Case { const wchar_t* text; const wchar_t* shown; };
    const Case cases[] = {
        {L"a\nb\rc\r\nd.pdf", L"a b c  d.pdf"},
        {L"\t\u0001\u001F\u007F", L"    "},
        {L"x\u0080\u0085\u009Fy", L"x   y"},
        {L"p\u2028q\u2029r", L"p q r"},
        {L"\u202Eexe.gpj", L"exe.gpj"},
        // The neighbours of the ranges are printable and stay.
        {L" ~\u00A0\u00E9\u2027\u202F报表.xls", L" ~\u00A0\u00E9\u2027\u202F报表.xls"},
        {L"", L""},
    };
    // Each control becomes one blank of its own, so "\r\n" leaves two blanks. Bidi controls vanish
    // without leaving one.
    for (const Case& c : cases)
        EXPECT_EQ(PubTools::OneLineName(wxString(c.text)), wxString(c.shown)) << wxString(c.text).utf8_string();
}
