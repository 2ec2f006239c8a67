#pragma once

#include <wx/string.h>

// A sender thread that waits for the server's acks of what it sent.
class IAckNotice
{
public:
    virtual ~IAckNotice() = default;
    // The ack id without its leading sender digit. Runs on the XMPP thread.
    virtual void OnAck(wxString id) = 0;
};
