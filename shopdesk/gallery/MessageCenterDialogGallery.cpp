// The message centre: the notice page loaded, and the failure text when the server is out of reach.
#include <wx/stattext.h>
#include <wx/webview.h>

#include "GalleryArtFolder.h"
#include "GalleryRegistry.h"
#include "GalleryScreen.h"
#include "bus/UiCommand.h"
#include "bus/UiModuleId.h"
#include "bus/UiParam.h"
#include "dialogs/WebPage.h"
#include "gallery/GalleryLoop.h"
#include "gallery/GalleryNoticePlatform.h"
#include "mainbar/MessageCenterDialog.h"

namespace
{
const wxSize CentreShotSize(513, 530);

// Creates the centre's content by sending it the create command, as a bus message would. The
// parameter lives on this stack frame and is valid only during the call.
MessageCenterDialog* ShowCentre(MessageCenterDialog* centre)
{
    UiParam create({UI_MESSAGE_CENTER, UI_CMD_CREATE});
    centre->Update(&create);
    centre->Move(0, 0);
    return centre;
}

// The given parent is ignored: no parent is passed to the centre.
wxWindow* BuildLoadedCentreShot(wxWindow*)
{
    const GalleryArtFolder art;
    // Called for its effect, as the result is dropped, and placed before the centre that loads its
    // page.
    GalleryNoticePlatform::Get();
    return ShowCentre(new MessageCenterDialog());
}

wxWindow* BuildFailedCentreShot(wxWindow*)
{
    const GalleryArtFolder art;
    // An address that cannot be reached makes the page load fail, which brings up the failure
    // label that ShowFailedCentre waits for.
    return ShowCentre(new MessageCenterDialog(wxString::FromUTF8(GalleryNoticePlatform::UnreachablePage())));
}

void ShowLoadedCentre(wxWindow* window)
{
    auto* centre = static_cast<MessageCenterDialog*>(window);
    // Both the script call and the title prefix must succeed; a page still loading fails one of
    // them and is asked again with a fresh string.
    GalleryLoop::RunUntil([centre] {
        wxString title;
        return centre->GetPage().RunScript("document.title", &title) && title.StartsWith("ImProtocol:MsgCenterSuccess");
    });
    centre->Raise();
}

void ShowFailedCentre(wxWindow* window)
{
    auto* centre = static_cast<MessageCenterDialog*>(window);
    GalleryLoop::RunUntil([centre] { return centre->GetFailureLabel()->IsShown(); });
    centre->Raise();
}

const GalleryShotRegistration centreLoaded({"shopdesk-message-center", "loaded", CentreShotSize, BuildLoadedCentreShot,
                                            ShowLoadedCentre, GalleryScreen::GrabOver});
const GalleryShotRegistration centreFailed({"shopdesk-message-center", "failed", CentreShotSize, BuildFailedCentreShot,
                                            ShowFailedCentre, GalleryScreen::GrabOver});
} // namespace
