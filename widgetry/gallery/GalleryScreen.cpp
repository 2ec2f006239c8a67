#include "GalleryScreen.h"

#include "PrimaryScreen.h"

#include <wx/app.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>
#include <wx/window.h>

wxBitmap GalleryScreen::GrabOver(wxWindow* window)
{
    // Popups paint from GTK's frame clock: give them a few frames.
    wxStopWatch clock;
    while (clock.Time() < 300)
    {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    // A wx screen DC stops following the screen after its first read; the capture's read does not.
    const wxBitmap screen = PrimaryScreen::Grab();
    const wxRect area = wxRect(window->GetScreenPosition(), window->GetSize()).Intersect(wxRect(screen.GetSize()));
    return screen.GetSubBitmap(area);
}
