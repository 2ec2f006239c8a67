/*
 * Turns a text part into a link by overriding the hooks that the base class calls while measuring,
 * drawing and hit-testing.
 */
#include "MessageItemWebAddressPart.h"

MessageItemWebAddressPart::MessageItemWebAddressPart(const wxString& text, const wxString& url, bool singleLine)
    : MessageItemTextPart(text, false, singleLine), url(url)
{
}

wxString MessageItemWebAddressPart::GetUrl() const
{
    return url.empty() ? GetText() : url;
}

wxFont MessageItemWebAddressPart::GetFont(const wxFont& itemFont) const
{
    // An invalid font goes back unchanged.
    return itemFont.IsOk() ? itemFont.Underlined() : itemFont;
}

wxColour MessageItemWebAddressPart::GetColor(const wxColour&) const
{
    return *wxBLUE;
}

int MessageItemWebAddressPart::GetHitKind() const
{
    return PartHitLink;
}
