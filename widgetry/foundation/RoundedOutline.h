#pragma once

#include <wx/gdicmn.h>

// The outline of a rectangle whose chosen corners are rounded, as a test on pixels: what GTK
// cannot apply to child windows as a shape, and what a shadow follows.
class RoundedOutline
{
public:
    enum Corner { TopLeft = 1, TopRight = 2, BottomLeft = 4, BottomRight = 8, AllCorners = 15 };

    // Whether the centre of `pixel` lies inside a `size` rectangle whose corners in `corners`
    // are quarter circles of `radius`.
    static bool Contains(const wxSize& size, double radius, int corners, const wxPoint& pixel);
};
