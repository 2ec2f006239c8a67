#pragma once

#include <wx/string.h>

// Text as the message views keep it: every code point one that UTF-8 can carry. A lone
// surrogate or a value above U+10FFFF has no UTF-8 form, so measuring, drawing and sending
// such a text would fail as a whole; each one becomes U+FFFD where text enters the views, and
// the rest of the text stays as it was, character for character.
class CarriableText
{
public:
    static wxString From(const wxString& text);
    static bool IsCarriable(wxUniChar::value_type codePoint);
};
