#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

// When a received chat message was written. The platform's "time" extension (milliseconds
// since 1970 UTC) is the most exact; a delayed message's stamp comes next; otherwise the
// message is taken as written now.
class ReceivedMessageTime
{
public:
    static wxDateTime Resolve(const wxString& timeExtension, const wxString& delayStamp, const wxDateTime& now);

    // The stamp read as UTC; invalid when it cannot be read.
    static wxDateTime ParseStamp(const wxString& stamp);
    // Invalid unless the whole text is a decimal number of milliseconds.
    static wxDateTime ParseMilliseconds(const wxString& text);
};
