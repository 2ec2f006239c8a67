/*
 * Sends a window one vertical scroll event, handled before the call returns.
 */
#include "RequestScroll.h"

#include <wx/window.h>

void RequestScroll(wxWindow* window, wxEventType type)
{
    wxScrollWinEvent event(type, 0, wxVERTICAL);
    event.SetEventObject(window);
    window->HandleWindowEvent(event);
}
