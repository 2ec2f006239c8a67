#pragma once

#include <wx/ipc.h>

// The second start's end of the hand-over.
class AppClient : public wxClient
{
public:
    wxConnectionBase* OnMakeConnection() override;
};
