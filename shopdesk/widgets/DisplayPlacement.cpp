/*
 * Checks a window position against the displays and replaces one that lies on none.
 * EnsurePointOnDisplay gathers the real displays; the rule itself works on a plain list.
 */
#include "widgets/DisplayPlacement.h"

#include <algorithm>

#include <wx/display.h>

bool EnsurePointOnDisplays(const std::vector<DisplayArea>& displays, wxPoint& point, const wxSize& size)
{
    for (const DisplayArea& display : displays)
        if (display.geometry.Contains(point))
            return true;
    const auto primary = std::find_if(displays.begin(), displays.end(), [](const DisplayArea& d) { return d.primary; });
    // Without a primary display there is nowhere to move to, so the point stays and counts as
    // accepted.
    if (primary == displays.end())
        return true;
    const wxRect& area = primary->geometry;
    // An 801 pixel window on a 1920 pixel display at 0 gets x = 560.
    point.x = std::max(0, area.x + (area.width - size.x + 1) / 2);
    point.y = std::max(0, area.y + (area.height - size.y + 1) / 2);
    return false;
}

bool EnsurePointOnDisplay(wxPoint& point, const wxSize& size)
{
    std::vector<DisplayArea> displays;
    for (unsigned index = 0; index < wxDisplay::GetCount(); ++index)
    {
        const wxDisplay display(index);
        displays.push_back(DisplayArea{display.GetGeometry(), display.IsPrimary()});
    }
    return EnsurePointOnDisplays(displays, point, size);
}
