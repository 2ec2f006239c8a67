#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>

#include <vector>

// What the X server shows of a rectangle of the screen, read once: wx's and GTK's own readings
// of the screen leave out windows of other processes, such as a web view's.
class ScreenArea
{
public:
    explicit ScreenArea(const wxRect& area);

    // At a point relative to the area's top left corner.
    wxColour At(int x, int y) const;

private:
    wxRect area_;
    std::vector<unsigned long> pixels_;
};
