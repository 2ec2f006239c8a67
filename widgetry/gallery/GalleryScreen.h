#pragma once

#include <wx/bitmap.h>

class wxWindow;

// Pictures of a gallery window with the popups shown over it: popups are windows of their own,
// absent from the window's client area, so the picture comes from the screen.
class GalleryScreen
{
public:
    // Lets shown popups reach the screen, then copies the screen under `window`.
    static wxBitmap GrabOver(wxWindow* window);
};
