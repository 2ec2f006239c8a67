#pragma once

class wxTopLevelWindow;

// wxGTK marks a top-level window shown again when the X server's map notice arrives after the
// program already hid it, which a loaded server does: the window stays unmapped while IsShown()
// says it is up, so the next Show() does nothing and a notice or tip never comes back. The
// guard hides such a window in wx's eyes as well, keeping wx's state with GTK's.
class LateMapGuard
{
public:
    static void Attach(wxTopLevelWindow& window);
};
