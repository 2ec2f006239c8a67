/*
 * Checks how a korveximseller link is read and when it is accepted, with one table of cases for
 * each test. The reading test holds GetUrlParam against both the expected value and
 * PubTools::FindParamValue, so that the two readers cannot drift apart on these links.
 */
#include <gtest/gtest.h>

#include "PubTools.h"
#include "app/ProtocolLink.h"

// An absent key and a key with no value both give empty text, so a caller cannot tell them apart.
// The last case has no "://?": a key right after the colon also starts a pair.
TEST(ProtocolLink, GetUrlParamReadsAKeyOnlyAtTheStartOfAPairAsTheInstanceCheckDoes)
{
    const struct
    {
        const char* text;
        const char* key;
        const char* value;
    } cases[] = {
        {"korveximseller://?sellerid=7&userid=42", "sellerid", "7"},
        {"korveximseller://?sellerid=7&userid=42", "userid", "42"},  // no "&" after the last pair
        {"korveximseller://?xuserid=5&userid=6", "userid", "6"},      // a longer key does not count
        {"korveximseller://?sellerid=7", "userid", ""},               // absent
        {"korveximseller://?userid=&sellerid=7", "userid", ""},
        {"korveximseller:userid=9&sellerid=7", "userid", "9"},
    };
    for (const auto& c : cases)
    {
        const wxString text = wxString::FromUTF8(c.text);
        EXPECT_EQ(ProtocolLink::GetUrlParam(text, c.key), wxString::FromUTF8(c.value)) << c.text << " / " << c.key;
        // The check that decides where a link goes and the handling must read the same seller.
        EXPECT_EQ(ProtocolLink::GetUrlParam(text, c.key), PubTools::FindParamValue(text, c.key)) << c.text;
    }
}

TEST(ProtocolLink, OnlyOurSchemeWithTwoDecimalIdsAndASaneLengthIsAccepted)
{
    // Twenty digits is the longest id accepted here; the same id with a "1" added is refused.
    const std::string twentyDigits(20, '9');
    // The padding alone is 2,048 characters, so the link around it is over the limit while both
    // its ids are good.
    const std::string padding(2048, 'x');
    const struct
    {
        std::string link;
        bool accepted;
    } cases[] = {
        {"korveximseller://?sellerid=7&userid=42", true},
        {"korveximseller://?sellerid=" + twentyDigits + "&userid=42", true},
        {"KORVEXIMSELLER://?sellerid=7&userid=42", false},  // the scheme word is case-sensitive
        {"https://?sellerid=7&userid=42", false},
        {"korveximseller://?sellerid=7/../x&userid=42", false},
        {"korveximseller://?sellerid=&userid=42", false},
        {"korveximseller://?sellerid=" + twentyDigits + "1&userid=42", false},  // 21 digits
        {"korveximseller://?sellerid=7&userid=4%32", false},
        {"korveximseller://?sellerid=7&userid=-42", false},
        {"korveximseller://?sellerid=7", false},  // no user to chat with
        {"korveximseller://?shopid=7&userid=42", false},
        {"korveximseller://?sellerid=7&userid=42&pad=" + padding, false},  // over 2,048 characters
        {"", false},
    };
    // The message is cut to 80 characters, or the padded link would flood the output.
    for (const auto& c : cases)
        EXPECT_EQ(ProtocolLink::IsAccepted(wxString::FromUTF8(c.link)), c.accepted) << c.link.substr(0, 80);
}
