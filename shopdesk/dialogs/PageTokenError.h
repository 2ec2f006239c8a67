#pragma once

#include <wx/string.h>

class EncryptedLogger;

// A notice page's report that the session token expired: "ImProtocol:tokenError?responsecode=x505".
// The page relays the server's code text, whose first character is the platform's prefix.
class PageTokenError
{
public:
    // The response code the title carries; 0 when it carries none.
    static long CodeOf(const wxString& title);
    // The codes that end the session.
    static bool EndsSession(long code) { return code >= 505 && code <= 511; }
    // Hands a code that ends the session to the application's logout path.
    static void Report(const wxString& title, const EncryptedLogger& logger);
};
