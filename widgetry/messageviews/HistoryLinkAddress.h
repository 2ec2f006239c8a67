#pragma once

#include <wx/string.h>

// The address a clicked history link may open in the browser, or an empty text when it must
// open nothing. Links come from other people's messages: only web and ftp addresses reach the
// desktop, never local files or the handlers of other schemes. A scheme-less "www." link, as
// the engine's link search finds them, is opened as http.
wxString HistoryLinkAddress(const wxString& link);
