#pragma once

#include <wx/ipc.h>

// The running instance's end of the hand-over: it takes a second start's link unless the
// merchant is in the middle of a modal dialog.
class AppServer : public wxServer
{
public:
    wxConnectionBase* OnAcceptConnection(const wxString& topic) override;

    static bool IsBusyWithDialog();
};
