#pragma once

#include <wx/string.h>

// An absolute URL cut into the server the HTTP client is made for and the path, query and
// fragment it is asked for.
struct RequestAddress
{
    wxString server;
    wxString path;

    // Throws the REST SDK's URI exception when the text is not a URI.
    static RequestAddress Split(const wxString& url);
};
