#include "AppConnection.h"

#include "ProtocolLink.h"

bool AppConnection::OnExec(const wxString&, const wxString& data)
{
    ProtocolLink::HandleProtocolUrl(data);
    return true;
}
