/*
 * Cuts the middle out of long names: 15 characters become 7 + 3 + 7 = 17.
 */
#include "mainbar/DisplayNameShortening.h"

wxString ShortenDisplayName(const wxString& name)
{
    constexpr size_t wholeLimit = 14;
    constexpr size_t kept = 7;
    if (name.length() <= wholeLimit)
        return name;
    return name.Left(kept) + "..." + name.Right(kept);
}
