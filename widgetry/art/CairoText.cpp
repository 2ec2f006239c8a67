/*
 * Lays out text with Pango and paints it on a cairo context in a given colour. Both public calls
 * end in Draw, which measures the ink and shifts the layout so that the ink lands where it was
 * asked for. Positions and sizes are in the context's units, so a scale set by the caller applies
 * to the text as well.
 */
#include "CairoText.h"

#include <pango/pangocairo.h>

void CairoText::DrawCentred(cairo_t* cairo, const wxString& text, const wxString& face, int pixelSize, bool bold,
                            const wxColour& colour, double x, double y, double width, double height)
{
    Draw(cairo, text, face, pixelSize, bold, colour, x, y, width, height, true);
}

void CairoText::DrawLeft(cairo_t* cairo, const wxString& text, const wxString& face, int pixelSize, bool bold,
                         const wxColour& colour, double x, double y, double height)
{
    Draw(cairo, text, face, pixelSize, bold, colour, x, y, 0, height, false);
}

void CairoText::Draw(cairo_t* cairo, const wxString& text, const wxString& face, int pixelSize, bool bold,
                     const wxColour& colour, double x, double y, double width, double height, bool centreX)
{
    PangoLayout* layout = pango_cairo_create_layout(cairo);
    PangoFontDescription* font = pango_font_description_from_string(face.utf8_str());
    // An absolute size does not pass through a font resolution, so the text takes the same room
    // whatever the dots per inch.
    pango_font_description_set_absolute_size(font, pixelSize * PANGO_SCALE);
    if (bold)
        pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, text.utf8_str(), -1);
    // Centre the ink, not the logical box: emoji and single marks have large empty ascents.
    PangoRectangle ink;
    pango_layout_get_pixel_extents(layout, &ink, nullptr);
    // ink.x is where the ink starts inside the layout. With a width of 32, ink 20 wide and ink.x
    // 2, left is x + 4 and the ink begins at x + 6.
    const double left = centreX ? x + (width - ink.width) / 2.0 - ink.x : x - ink.x;
    const double top = y + (height - ink.height) / 2.0 - ink.y;
    cairo_save(cairo);
    cairo_set_source_rgba(cairo, colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0,
                          colour.Alpha() / 255.0);
    cairo_move_to(cairo, left, top);
    pango_cairo_show_layout(cairo, layout);
    cairo_restore(cairo);
    pango_font_description_free(font);
    g_object_unref(layout);
}
