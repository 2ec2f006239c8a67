#pragma once

#include "ArtRow.h"

#include <wx/graphics.h>
#include <wx/image.h>

// The capture cursors: black double arrows (or a four-way cross) with a white outline, with
// the hot spot stored in the image so that a CUR file carries it.
class CursorPicture
{
public:
    // `kind` is one of nwse, nesw, we, ns, move; `hot` is "x,y".
    static bool Render(const ArtRow& row, wxImage& image, wxString& error);

private:
    static void AddDoubleArrow(wxGraphicsPath& path, wxGraphicsContext& context, double length, double angle,
                               double centreX, double centreY);
};
