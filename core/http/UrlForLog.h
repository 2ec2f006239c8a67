#pragma once

#include <wx/string.h>

// Request addresses as the log may show them.
class UrlForLog
{
public:
    // The url with the values of "im_token" and "token" in its query replaced by "***".
    static wxString WithoutTokens(const wxString& url);
};
