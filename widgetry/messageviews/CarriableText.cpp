/*
 * Swaps each code point that UTF-8 cannot carry for a replacement, copying the good stretches
 * between them whole.
 */
#include "CarriableText.h"

namespace
{
constexpr wxUniChar::value_type ReplacementCharacter = 0xFFFD;
}

bool CarriableText::IsCarriable(wxUniChar::value_type codePoint)
{
    return codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF);
}

wxString CarriableText::From(const wxString& text)
{
    wxString carried;
    size_t from = 0;
    // Nearly every text is carriable already: it is copied only from its first bad code point on.
    for (auto it = text.begin(); it != text.end(); ++it)
    {
        const wxUniChar::value_type codePoint = (*it).GetValue();
        if (IsCarriable(codePoint))
            continue;
        const size_t at = static_cast<size_t>(it - text.begin());
        if (carried.empty())
            carried.reserve(text.length());
        // With a bad character at 2 in a text of four, this appends characters 0 and 1, then from
        // becomes 3.
        carried.append(text, from, at - from);
        carried.append(wxUniChar(ReplacementCharacter));
        from = at + 1;
    }
    // Even a bad first character moves from to 1, so 0 means nothing was replaced.
    if (from == 0)
        return text;
    carried.append(text, from, wxString::npos);
    return carried;
}
