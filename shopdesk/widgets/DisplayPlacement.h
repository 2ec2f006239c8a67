#pragma once

#include <vector>

#include <wx/gdicmn.h>

// Where a window at `point` of `size` may stay: true when some display holds the point;
// otherwise the point becomes the place that centres the window on the primary display (never
// negative) and the answer is false. The primary display is found whatever its index.
bool EnsurePointOnDisplay(wxPoint& point, const wxSize& size);

// The same over given displays (geometry and whether each is the primary one).
struct DisplayArea
{
    wxRect geometry;
    bool primary = false;
};
bool EnsurePointOnDisplays(const std::vector<DisplayArea>& displays, wxPoint& point, const wxSize& size);
