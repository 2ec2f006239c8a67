#pragma once

#include <wx/colour.h>
#include <wx/string.h>

#include <cairo.h>

// Text through Pango on a cairo context, which needs no display (a wxFont would).
class CairoText
{
public:
    // Draws `text` centred in the rectangle (x, y, width, height).
    static void DrawCentred(cairo_t* cairo, const wxString& text, const wxString& face, int pixelSize, bool bold,
                            const wxColour& colour, double x, double y, double width, double height);
    // Draws `text` with its left edge at x, centred vertically in (y, height).
    static void DrawLeft(cairo_t* cairo, const wxString& text, const wxString& face, int pixelSize, bool bold,
                         const wxColour& colour, double x, double y, double height);

private:
    static void Draw(cairo_t* cairo, const wxString& text, const wxString& face, int pixelSize, bool bold,
                     const wxColour& colour, double x, double y, double width, double height, bool centreX);
};
