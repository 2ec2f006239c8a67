#include "dialogs/HtmlText.h"

#include "PubTools.h"

namespace
{
struct HtmlEntity
{
    const char* entity;
    const char* character;
};

// "&amp;" must stay last in decoding and first in encoding: see the header.
const HtmlEntity DecodedEntities[] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&apos;", "'"}, {"&quot;", "\""}, {"&amp;", "&"}};
const HtmlEntity EncodedCharacters[] = {{"&amp;", "&"}, {"&apos;", "'"}, {"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}};

// Longest entity the shown-text count decodes, "&#x10FFFF;" included.
constexpr size_t LongestEntity = 10;

// A page lays out bidirectional controls as a browser does: they would reorder the names and
// platform fields a page shows, so they go with the escaping.
wxString EncodeFiveCharacters(wxString text)
{
    text = PubTools::StripBidiControls(text);
    for (const HtmlEntity& item : EncodedCharacters)
        text.Replace(item.character, item.entity);
    return text;
}

// The character an entity at the start of `entity` stands for, or 0 when it is none we know.
wxUniChar DecodeShownEntity(const wxString& entity)
{
    static const HtmlEntity named[] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&apos;", "'"}, {"&quot;", "\""},
                                       {"&amp;", "&"}, {"&nbsp;", " "}};
    for (const HtmlEntity& item : named)
    {
        if (entity == item.entity)
            return wxUniChar(static_cast<unsigned char>(item.character[0]));
    }
    if (entity.length() < 4 || entity[1] != '#')
        return 0;
    const bool hex = entity[2] == 'x' || entity[2] == 'X';
    unsigned long code = 0;
    const wxString digits = entity.Mid(hex ? 3 : 2, entity.length() - (hex ? 4 : 3));
    if (digits.empty() || !digits.ToULong(&code, hex ? 16 : 10) || code == 0 || code > 0x10FFFF)
        return 0;
    return wxUniChar(static_cast<wxUint32>(code));
}
} // namespace

wxString UnescapeHtml(wxString& text)
{
    for (const HtmlEntity& item : DecodedEntities)
        text.Replace(item.entity, item.character);
    return text;
}

wxString ConvertTextToHtml(wxString text)
{
    text = EncodeFiveCharacters(text);
    text.Replace(" ", "&nbsp;");
    text.Replace("\n", "<br />");
    return text;
}

wxString EscapeHtml(const wxString& text)
{
    return EncodeFiveCharacters(text);
}

wxString HtmlShownText(const wxString& html)
{
    wxString shown;
    shown.reserve(html.length());
    bool inTag = false;
    for (size_t i = 0; i < html.length(); ++i)
    {
        const wxUniChar c = html[i];
        if (inTag)
        {
            inTag = c != '>';
            continue;
        }
        if (c == '<')
        {
            inTag = true;
            continue;
        }
        if (c == '&')
        {
            // Only a bounded window is searched, so a run of '&' costs linearly.
            const size_t length = html.Mid(i, LongestEntity).find(';');
            const wxUniChar decoded = length == wxString::npos ? wxUniChar(0) : DecodeShownEntity(html.Mid(i, length + 1));
            if (decoded != 0)
            {
                shown += decoded;
                i += length;
                continue;
            }
        }
        shown += c;
    }
    return shown;
}
