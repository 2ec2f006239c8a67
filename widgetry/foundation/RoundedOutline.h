#pragma once

#include <wx/gdicmn.h>
#include <wx/region.h>

// The outline of a rectangle whose chosen corners are rounded, as a test on pixels: what GTK
// cannot apply to child windows as a shape, and what a shadow follows.
class RoundedOutline
{
public:
    enum Corner { TopLeft = 1, TopRight = 2, BottomLeft = 4, BottomRight = 8, AllCorners = 15 };

    // Whether the centre of `pixel` lies inside a `size` rectangle whose corners in `corners`
    // are quarter circles of `radius`.
    static bool Contains(const wxSize& size, double radius, int corners, const wxPoint& pixel);
    // The same pixels as a region: a rectangle for each row that a rounded corner narrows and
    // one for the rows between. A window shaped from a picture of its own size paid tens of
    // milliseconds for each new size of a large window; this costs a few rows.
    static wxRegion Region(const wxSize& size, double radius, int corners);
};
