#pragma once

#include <wx/string.h>

class wxWindow;

// The question before the program quits or logs out: it warns first of an upload the chat
// window would cut off, then of messages still waiting for the server's acknowledgement.
class LeaveQuestion
{
public:
    static const wxString QuitEnding;
    static const wxString LogoutEnding;

    // The question as it stands now, ending with `ending`.
    static wxString Compose(const wxString& ending);
    // Asks in a modal box on `parent`; true when the user confirmed.
    static bool Ask(wxWindow* parent, const wxString& ending);
};
