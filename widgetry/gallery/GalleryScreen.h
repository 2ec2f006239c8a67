#pragma once

#include <wx/bitmap.h>
#include <wx/gdicmn.h>

#include <functional>

class wxWindow;

// Pictures of a gallery window with the popups shown over it. Popups are windows of their own,
// absent from the window's client area; and GTK's screen reads stop following the screen after
// the first one in a process (seen on Xvfb), so the picture is put together from each window's
// own contents instead.
class GalleryScreen
{
public:
    // Answers whether a popup's outline covers one of its pixels (shaped popups).
    using Outline = std::function<bool(wxWindow* popup, const wxPoint& pixel)>;

    // `window` with every shown popup among its descendants drawn over it.
    static wxBitmap GrabWithPopups(wxWindow* window, const Outline& outline = nullptr);
};
