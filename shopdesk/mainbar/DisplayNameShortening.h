#pragma once

#include <wx/string.h>

// The account's name as a window title shows it: up to 14 characters whole, a longer one as
// its first 7 and last 7 characters around "...".
wxString ShortenDisplayName(const wxString& name);
