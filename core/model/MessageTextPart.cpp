/*
 * Keeps one run of text and hands the same string back unchanged for writing, for display and from
 * GetText.
 */
#include "MessageTextPart.h"

MessageTextPart::MessageTextPart(const wxString& text)
    : text_(text)
{
}

wxString MessageTextPart::ToString() const
{
    return text_;
}

wxString MessageTextPart::ToDisplayString() const
{
    return text_;
}

wxString MessageTextPart::GetText() const
{
    return text_;
}

void MessageTextPart::SetText(const wxString& text)
{
    text_ = text;
}
