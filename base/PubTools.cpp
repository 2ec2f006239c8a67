/*
 * Stateless text helpers: each call works only on its arguments. IsolatedName and OneLineName both
 * strip bidirectional controls first, then one adds its own direction marks and the other blanks
 * characters that break a line. A missing key or unreadable number gives an empty text or 0, so
 * callers can't tell it from a real empty value or zero.
 */
#include "PubTools.h"

#include <uuid/uuid.h>

wxString PubTools::GenerateUUID()
{
    uuid_t id;
    uuid_generate_random(id);
    // Room for the 36 characters and the terminating NUL.
    char text[37];
    uuid_unparse_upper(id, text);
    return wxString::FromAscii(text);
}

wxString PubTools::FindParamValue(const wxString& text, const wxString& key)
{
    if (key.empty())
        return wxString();
    const wxString wanted = key + "=";
    size_t from = 0;
    while ((from = text.find(wanted, from)) != wxString::npos)
    {
        // Only a key at the start of a pair counts, so "userid" is not found inside "sellerid".
        const bool startsPair = from == 0 || wxString("?&:;/ ").Find(text[from - 1]) != wxNOT_FOUND;
        if (startsPair)
        {
            // For key "uid" in "?uid=7&to=9" the match is at 1, so the value runs from 5 to the
            // "&" at 6: "7".
            const size_t valueStart = from + wanted.length();
            const size_t valueEnd = text.find('&', valueStart);
            return text.Mid(valueStart, valueEnd == wxString::npos ? wxString::npos : valueEnd - valueStart);
        }
        // Steps past the rejected match; otherwise find would return it again forever.
        from += wanted.length();
    }
    return wxString();
}

wxLongLong PubTools::WXStringToWXLongLong(const wxString& text)
{
    wxLongLong_t value = 0;
    if (!text.ToLongLong(&value))
        return 0;
    return value;
}

std::string PubTools::StrToUtf8W(const std::wstring& text)
{
    return wxString(text).utf8_string();
}

wxString PubTools::StripBidiControls(const wxString& text)
{
    const auto isControl = [](wxUniChar c) {
        const wxUint32 code = c.GetValue();
        return (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
    };
    wxString kept;
    kept.reserve(text.length());
    for (const wxUniChar c : text)
    {
        if (!isControl(c))
            kept += c;
    }
    return kept;
}

wxString PubTools::IsolatedName(const wxString& name)
{
    const wxString kept = StripBidiControls(name);
    // Tested after stripping, so a name of nothing but controls also stays empty.
    if (kept.empty())
        return kept;
    return wxString(wxUniChar(0x200E)) + wxUniChar(0x2068) + kept + wxUniChar(0x2069);
}

wxString PubTools::OneLineName(const wxString& text)
{
    const auto breaksTheLine = [](wxUniChar c) {
        const wxUint32 code = c.GetValue();
        return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029;
    };
    wxString name = StripBidiControls(text);
    for (wxString::iterator c = name.begin(); c != name.end(); ++c)
    {
        if (breaksTheLine(*c))
            *c = ' ';
    }
    return name;
}
