#pragma once

#include <wx/string.h>

// The tokens of the logged-in user for outgoing requests; empty without a current user.
class CurrentUserTokens
{
public:
    static wxString GetIMToken();
    static wxString GetPlatformToken();
};
