#pragma once

#include <wx/ipc.h>

// One hand-over: the link a second start executes is handled as if it came on this
// program's own command line.
class AppConnection : public wxConnection
{
public:
    bool OnExec(const wxString& topic, const wxString& data) override;
};
