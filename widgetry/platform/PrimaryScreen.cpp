#include "PrimaryScreen.h"

#include <wx/display.h>
#include <wx/image.h>

#include <gtk/gtk.h>

#include <cstring>

namespace
{
wxImage PrimaryScreenImageFrom(GdkPixbuf* pixbuf)
{
    const int width = gdk_pixbuf_get_width(pixbuf);
    const int height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    wxImage image(width, height, false);
    unsigned char* target = image.GetData();
    for (int y = 0; y < height; ++y)
    {
        const guchar* row = pixels + y * stride;
        for (int x = 0; x < width; ++x, target += 3)
            std::memcpy(target, row + x * channels, 3);
    }
    return image;
}
}

wxSize PrimaryScreen::Size()
{
    return wxDisplay(0u).GetGeometry().GetSize();
}

wxBitmap PrimaryScreen::Grab()
{
    // Read through GDK, not a wx screen DC: on wxGTK 3.2 a screen DC read made before any window
    // was shown keeps answering the bare root window at later reads; GDK's own read does not.
    const wxSize size = Size();
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), 0, 0, size.x, size.y);
    if (!pixbuf)
        return wxBitmap();
    const wxImage image = PrimaryScreenImageFrom(pixbuf);
    g_object_unref(pixbuf);
    return wxBitmap(image, 24);
}
