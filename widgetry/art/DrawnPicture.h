#pragma once

#include "ArtRow.h"

#include <wx/graphics.h>
#include <wx/image.h>

// The drawn recipes: a backdrop (shape, fill, border) with one mark on top: a symbolic icon,
// text, an arrow, a check mark, a dot, a smiling face or rows of a menu. Drawn through a cairo context on a
// wxImage, so no display is needed.
class DrawnPicture
{
public:
    static bool IsDrawnRecipe(const wxString& recipe);
    // A picture of the row's size; false (with `error`) for an unknown recipe or icon.
    static bool Render(const ArtRow& row, wxImage& image, wxString& error);
    // A fully transparent image to draw on.
    static wxImage TransparentImage(const wxSize& size);
    // The backdrop outline of a shape in the rectangle; an unknown shape gives a rectangle.
    static wxGraphicsPath ShapePath(wxGraphicsContext& context, const wxString& shape, wxDouble x, wxDouble y,
                                    wxDouble width, wxDouble height, wxDouble radius);

private:
    static void DrawBackdrop(wxGraphicsContext& context, const ArtRow& row);
    static bool DrawMark(wxGraphicsContext& context, const ArtRow& row, wxString& error);
    static bool DrawIcon(wxGraphicsContext& context, const ArtRow& row, const wxRect2DDouble& box, wxString& error);
    static void DrawArrow(wxGraphicsContext& context, const ArtRow& row, const wxRect2DDouble& box);
    static void DrawCheck(wxGraphicsContext& context, const ArtRow& row, const wxRect2DDouble& box);
    static void DrawFace(wxGraphicsContext& context, const ArtRow& row, const wxRect2DDouble& box);
    static bool DrawMenu(wxGraphicsContext& context, const ArtRow& row, wxString& error);
    static wxGraphicsPath CornerPath(wxGraphicsContext& context, wxDouble x, wxDouble y, wxDouble width,
                                     wxDouble height, const wxDouble radii[4]);
};
