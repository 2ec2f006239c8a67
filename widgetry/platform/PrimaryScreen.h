#pragma once

#include <wx/bitmap.h>
#include <wx/gdicmn.h>

// The primary screen as the capture sees it. Reading it goes through the X11 root window:
// under Wayland a client cannot read the screen this way, so capture works on X11 only.
class PrimaryScreen
{
public:
    static wxSize Size();
    // A 24-bit copy of the primary screen, from the desktop's origin.
    static wxBitmap Grab();
};
