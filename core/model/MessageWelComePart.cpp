/*
 * Answers all three text getters with an empty string.
 */
#include "MessageWelComePart.h"

wxString MessageWelComePart::ToString() const
{
    return wxString();
}

wxString MessageWelComePart::ToDisplayString() const
{
    return wxString();
}

wxString MessageWelComePart::GetText() const
{
    return wxString();
}
