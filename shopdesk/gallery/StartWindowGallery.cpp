// The first window of the program, until the login window takes its place.
#include "GalleryArtFolder.h"
#include "GalleryRegistry.h"
#include "StartWindow.h"

namespace
{
wxWindow* BuildStartWindowShot(wxWindow* parent)
{
    const GalleryArtFolder art;
    auto* window = new StartWindow(parent);
    window->Move(0, 0);
    window->Show();
    return window;
}

const GalleryShotRegistration startWindowNormal({"shopdesk-start", "normal", wxSize(380, 260), BuildStartWindowShot,
                                                 [](wxWindow* window) { window->Raise(); }});
}
