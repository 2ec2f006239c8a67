#pragma once

#include <wx/event.h>

class wxWindow;

// Raises one vertical scroll-window event of `type` (wxEVT_SCROLLWIN_LINEUP, _LINEDOWN,
// _PAGEUP, _PAGEDOWN) with `window` as its object, through the window's own event handling,
// so that the application's event filters see it first. On GTK a window without native
// bars answers LineDown and PageDown with nothing at all.
void RequestScroll(wxWindow* window, wxEventType type);
