/*
 * Picks the picture's cursor from the mouse event alone, keeps no state between events, and leaves
 * the cursor unchanged for other event types.
 */
#include "login/CaptchaCursor.h"

#include <wx/cursor.h>
#include <wx/event.h>
#include <wx/window.h>

bool CaptchaCursor::Follow(wxWindow& picture, const wxMouseEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_ENTER_WINDOW || type == wxEVT_LEFT_UP)
        picture.SetCursor(wxCursor(wxCURSOR_HAND));
    else if (type == wxEVT_LEAVE_WINDOW)
        picture.SetCursor(wxNullCursor);
    else if (type == wxEVT_LEFT_DOWN)
        picture.SetCursor(wxCursor(wxCURSOR_LEFT_BUTTON));
    return type == wxEVT_LEFT_UP;
}
