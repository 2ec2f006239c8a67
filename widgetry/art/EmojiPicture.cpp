/*
 * Turns a list of hexadecimal code points into text and draws it as an emoji, with an optional
 * tinted disc behind it. Render paints on a cairo surface of its own, and ToImage then copies the
 * surface into a wxImage. The code points are checked before the surface is created, so the error
 * path has nothing to release.
 */
#include "EmojiPicture.h"

#include "CairoText.h"

#include <wx/tokenzr.h>

#include <algorithm>
#include <cmath>

namespace
{
const char* const kEmojiFace = "Noto Color Emoji";
}

bool EmojiPicture::Render(const ArtRow& row, wxImage& image, wxString& error)
{
    wxString text;
    if (!CodePointsToText(row.Text("cp"), text))
    {
        error = "bad code points " + row.Text("cp");
        return false;
    }
    const wxSize size = row.GetSize();
    const wxSize pixels = row.GetPixelSize();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels.x, pixels.y);
    cairo_t* cairo = cairo_create(surface);
    cairo_scale(cairo, row.GetScale(), row.GetScale());
    const double side = std::min(size.x, size.y);
    double glyph = side;
    const wxColour tint = row.Colour("tint");
    if (tint.IsOk())
    {
        cairo_set_source_rgba(cairo, tint.Red() / 255.0, tint.Green() / 255.0, tint.Blue() / 255.0, tint.Alpha() / 255.0);
        cairo_arc(cairo, size.x / 2.0, size.y / 2.0, side / 2.0, 0, 2 * M_PI);
        cairo_fill(cairo);
        // On a disc the glyph shrinks so that the tint shows around it. For a side of 32 the font
        // size drops from 27 to 20.
        glyph = side * 0.72;
    }
    // The font's ink is a little smaller than its em; 0.85 of the side fills the picture.
    CairoText::DrawCentred(cairo, text, kEmojiFace, int(std::lround(glyph * 0.85)), false, *wxBLACK, 0, 0, size.x,
                           size.y);
    // The drawing is finished and flushed before ToImage reads the surface's memory, and the
    // surface is destroyed only after the pixels have been copied.
    cairo_destroy(cairo);
    cairo_surface_flush(surface);
    image = ToImage(surface);
    cairo_surface_destroy(surface);
    return true;
}

wxImage EmojiPicture::ToImage(cairo_surface_t* surface)
{
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    wxImage image(width, height, false);
    image.InitAlpha();
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    for (int y = 0; y < height; ++y)
    {
        // Cairo may pad its lines, so each line is found by the stride in bytes and not by the
        // width.
        const uint32_t* line = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x)
        {
            // A pixel is one 32-bit number in the machine's own byte order with alpha in the top
            // byte. Shifting therefore works on any machine, where reading single bytes would not.
            const uint32_t pixel = line[x];
            const unsigned a = pixel >> 24;
            const int i = y * width + x;
            alpha[i] = static_cast<unsigned char>(a);
            for (int channel = 0; channel < 3; ++channel)
            {
                const unsigned premultiplied = (pixel >> (16 - 8 * channel)) & 0xff;
                // Divides the alpha out again, rounding to the nearest value: 64 at alpha 128
                // gives (16320 + 64) / 128 = 128. Alpha 0 would divide by zero, and the limit
                // keeps the result within a byte.
                rgb[3 * i + channel] = static_cast<unsigned char>(a == 0 ? 0 : std::min(255u, (premultiplied * 255 + a / 2) / a));
            }
        }
    }
    return image;
}

bool EmojiPicture::CodePointsToText(const wxString& codePoints, wxString& text)
{
    text.clear();
    for (const wxString& part : wxSplit(codePoints, '-', '\0'))
    {
        unsigned long value = 0;
        // An empty part, as in "1F6CD--FE0F", fails the conversion. Zero is refused because the
        // text is later handed to Pango as a zero-terminated string, and 0x10ffff is the last
        // Unicode code point.
        if (!part.ToULong(&value, 16) || value == 0 || value > 0x10ffff)
            return false;
        text += wxUniChar(static_cast<unsigned>(value));
    }
    return !text.empty();
}
