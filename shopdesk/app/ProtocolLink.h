#pragma once

#include <wx/string.h>

// The links web pages start the program with, "korveximseller://?sellerid=7&userid=42": the
// running instance of that seller opens a chat with the buyer. A link steers the program, so
// it counts only when its scheme word is exact, it is of a sane length, and both ids are
// plain decimal numbers; anything else is ignored whole.
class ProtocolLink
{
public:
    static const char* const Scheme;
    static const size_t MaxLength = 2048;
    static const size_t MaxIdDigits = 20;

    // Hands an accepted link to the quick-start module: a create, then
    // QUICK_START_CMD_BUYER_LINK with "userid" and "sellerid".
    static void HandleProtocolUrl(const wxString& link);
    // The value of a key=value pair; the key counts only at the start of a pair (so "userid" is
    // not read out of "xuserid"), exactly as the instance check reads the seller id.
    static wxString GetUrlParam(const wxString& text, const wxString& key);
    // Scheme, length and both ids as above.
    static bool IsAccepted(const wxString& link);
    // 1 to 20 decimal digits.
    static bool IsDecimalId(const wxString& id);
};
