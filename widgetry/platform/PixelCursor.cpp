/*
 * Turns a picture into a GDK cursor by way of a cairo surface whose device scale tells how many
 * pixels make one unit. The constructor converts once and keeps the cursor; showing it only hands
 * the kept one to the window.
 */
#include "PixelCursor.h"

#include <wx/image.h>
#include <wx/window.h>

#include <gtk/gtk.h>

namespace
{
// Premultiplied, as cairo keeps its pixels.
cairo_surface_t* SurfaceOf(const wxImage& picture)
{
    const int width = picture.GetWidth();
    const int height = picture.GetHeight();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    unsigned char* rows = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y)
    {
        // Rows are stepped by the stride in bytes, which cairo chooses, not by the width.
        auto* row = reinterpret_cast<uint32_t*>(rows + y * stride);
        for (int x = 0; x < width; ++x)
        {
            // With threshold 0 only the mask colour counts as transparent; otherwise the alpha
            // channel decides, and a picture without one is opaque.
            const uint32_t alpha = picture.IsTransparent(x, y, 0) ? 0 : picture.HasAlpha() ? picture.GetAlpha(x, y) : 255;
            // Red 200 at alpha 128 is stored as 200 * 128 / 255 = 100.
            row[x] = alpha << 24 | (picture.GetRed(x, y) * alpha / 255) << 16 |
                     (picture.GetGreen(x, y) * alpha / 255) << 8 | picture.GetBlue(x, y) * alpha / 255;
        }
    }
    // The pixels were written behind cairo's back, so it must be told.
    cairo_surface_mark_dirty(surface);
    return surface;
}
}

PixelCursor::PixelCursor(const wxImage& picture, int pixelsPerUnit)
{
    if (!picture.IsOk() || pixelsPerUnit < 1)
        return;
    cairo_surface_t* surface = SurfaceOf(picture);
    // At 2 pixels per unit a picture 64 pixels wide measures 32 units.
    cairo_surface_set_device_scale(surface, pixelsPerUnit, pixelsPerUnit);
    // The hot spot in the window's units, as the surface measures.
    const double hotX = picture.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_X) / double(pixelsPerUnit);
    const double hotY = picture.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_Y) / double(pixelsPerUnit);
    GdkCursor* cursor = gdk_cursor_new_from_surface(gdk_display_get_default(), surface, hotX, hotY);
    cairo_surface_destroy(surface);
    // Copies of this object share the cursor, and the last one releases it.
    if (cursor)
        m_cursor.reset(cursor, g_object_unref);
}

void PixelCursor::ShowOn(wxWindow* window) const
{
    GtkWidget* widget = window->GetHandle();
    // A widget not yet realized has no GdkWindow; the call then does nothing and is not
    // remembered.
    GdkWindow* shown = widget ? gtk_widget_get_window(widget) : nullptr;
    if (shown)
        gdk_window_set_cursor(shown, static_cast<GdkCursor*>(m_cursor.get()));
}
