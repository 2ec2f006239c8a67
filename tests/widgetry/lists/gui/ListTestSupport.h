#pragma once

#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/image.h>
#include <wx/timer.h>
#include <wx/window.h>

// A plain square picture of one colour, for close, star and state images.
inline wxBitmap ListTestSquare(int side, const wxColour& colour)
{
    wxImage image(side, side);
    image.SetRGB(wxRect(0, 0, side, side), colour.Red(), colour.Green(), colour.Blue());
    return wxBitmap(image);
}

// Sends one mouse event to a list the way the toolkit would.
inline void ListTestMouse(wxWindow* list, wxEventType type, const wxPoint& at)
{
    wxMouseEvent event(type);
    event.SetPosition(at);
    event.SetEventObject(list);
    list->HandleWindowEvent(event);
}

inline void ListTestClick(wxWindow* list, const wxPoint& at)
{
    ListTestMouse(list, wxEVT_MOTION, at);
    ListTestMouse(list, wxEVT_LEFT_DOWN, at);
    ListTestMouse(list, wxEVT_LEFT_UP, at);
}

// One sort tick without waiting for the list's timer.
inline void ListTestTick(wxWindow* list)
{
    wxTimer clock;
    wxTimerEvent tick(clock);
    list->HandleWindowEvent(tick);
}
