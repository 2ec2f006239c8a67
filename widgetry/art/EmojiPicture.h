#pragma once

#include "ArtRow.h"

#include <wx/image.h>

#include <cairo.h>

// A colour emoji from the Noto Color Emoji font, drawn by Pango on a cairo image surface
// (a wxFont of that face draws in colour too, but only with a display).
class EmojiPicture
{
public:
    // `cp` is the code point list, such as "1F6CD-FE0F"; `tint` adds a round backdrop.
    static bool Render(const ArtRow& row, wxImage& image, wxString& error);
    // Cairo keeps premultiplied ARGB; wxImage wants plain RGB with a separate alpha.
    static wxImage ToImage(cairo_surface_t* surface);

private:
    static bool CodePointsToText(const wxString& codePoints, wxString& text);
};
