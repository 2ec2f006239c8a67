#include "GalleryScreen.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/popupwin.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <vector>

namespace
{
wxImage GalleryScreenRead(wxWindow* window)
{
    const wxSize size = window->GetClientSize();
    wxBitmap picture(size);
    wxMemoryDC target(picture);
    wxClientDC source(window);
    target.Blit(0, 0, size.GetWidth(), size.GetHeight(), &source, 0, 0);
    target.SelectObject(wxNullBitmap);
    return picture.ConvertToImage();
}

void GalleryScreenCollectPopups(wxWindow* window, std::vector<wxWindow*>& popups)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (child->IsKindOf(wxCLASSINFO(wxPopupWindow)) && child->IsShown())
            popups.push_back(child);
        GalleryScreenCollectPopups(child, popups);
    }
}
}

wxBitmap GalleryScreen::GrabWithPopups(wxWindow* window, const Outline& outline)
{
    // Popups paint from GTK's frame clock: give them a few frames.
    wxStopWatch clock;
    while (clock.Time() < 300)
    {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    wxImage picture = GalleryScreenRead(window);
    std::vector<wxWindow*> popups;
    GalleryScreenCollectPopups(window, popups);
    const wxPoint origin = window->GetScreenPosition();
    for (wxWindow* popup : popups)
    {
        const wxImage content = GalleryScreenRead(popup);
        const wxPoint offset = popup->GetScreenPosition() - origin;
        for (int y = 0; y < content.GetHeight(); ++y)
            for (int x = 0; x < content.GetWidth(); ++x)
            {
                const wxPoint at(offset.x + x, offset.y + y);
                if (at.x < 0 || at.y < 0 || at.x >= picture.GetWidth() || at.y >= picture.GetHeight())
                    continue;
                if (outline && !outline(popup, wxPoint(x, y)))
                    continue;
                picture.SetRGB(at.x, at.y, content.GetRed(x, y), content.GetGreen(x, y), content.GetBlue(x, y));
            }
    }
    return wxBitmap(picture);
}
