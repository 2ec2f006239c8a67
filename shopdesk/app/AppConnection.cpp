#include "app/AppConnection.h"

#include <wx/app.h>

#include "app/ProtocolLink.h"

bool AppConnection::OnExec(const wxString&, const wxString& data)
{
    // Handled after this socket event: opening the chat may run a dialog's loop, in which the
    // second start's hang-up would delete this connection under its own handler.
    const wxString link = data;
    wxTheApp->CallAfter([link] { ProtocolLink::HandleProtocolUrl(link); });
    return true;
}
