/*
 * Decides whether a second start may connect: it must name the shared topic, and no modal dialog
 * may be open in this process.
 */
#include "app/AppServer.h"

#include <wx/dialog.h>
#include <wx/toplevel.h>

#include "app/AppConnection.h"
#include "app/AppInstanceManager.h"

wxConnectionBase* AppServer::OnAcceptConnection(const wxString& topic)
{
    if (topic != AppInstanceManager::Topic || IsBusyWithDialog())
        return nullptr;
    return new AppConnection();
}

bool AppServer::IsBusyWithDialog()
{
    for (wxWindow* window : wxTopLevelWindows)
    {
        // Modeless dialogs and plain frames do not count as busy.
        const auto* dialog = dynamic_cast<wxDialog*>(window);
        if (dialog && dialog->IsModal())
            return true;
    }
    return false;
}
