/*
 * Finds a symbolic SVG icon by name in the icon theme's folder, renders it at the asked pixel size
 * and paints it in one colour. A missing folder, a missing icon and a failed rendering all come
 * back as an image that is not Ok, which the caller must test.
 */
#include "SymbolicIcon.h"

#include <wx/bmpbndl.h>
#include <wx/dir.h>
#include <wx/filename.h>

namespace
{
const char* const kIconThemeFolder = "/usr/share/icons/Adwaita/scalable";
}

wxImage SymbolicIcon::Render(const wxString& name, int size, const wxColour& colour)
{
    const wxString path = FindFile(name);
    if (path.empty())
        return wxImage();
    // The 16x16 is only the bundle's nominal size; GetBitmap draws the vector shape afresh at the
    // requested size.
    wxImage image = wxBitmapBundle::FromSVGFile(path, wxSize(16, 16)).GetBitmap(wxSize(size, size)).ConvertToImage();
    if (!image.IsOk())
        return image;
    if (!image.HasAlpha())
        image.InitAlpha();
    // Symbolic icons are one shape in one colour: only the alpha carries the drawing, so the
    // colour can be overwritten and scaled by the tint's own opacity.
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    const int pixels = image.GetWidth() * image.GetHeight();
    for (int i = 0; i < pixels; ++i)
    {
        rgb[3 * i] = colour.Red();
        rgb[3 * i + 1] = colour.Green();
        rgb[3 * i + 2] = colour.Blue();
        // Multiplying keeps the soft edges under a translucent tint: 200 with a tint alpha of 128
        // gives 100.
        alpha[i] = static_cast<unsigned char>(alpha[i] * colour.Alpha() / 255);
    }
    return image;
}

wxString SymbolicIcon::FindFile(const wxString& name)
{
    wxDir themes(kIconThemeFolder);
    if (!themes.IsOpened())
        return wxString();
    wxString context;
    // Looks one level down, in each subfolder of the theme, for a file such as name-symbolic.svg.
    // The first match wins, in whatever order the folder lists its entries.
    for (bool more = themes.GetFirst(&context, wxEmptyString, wxDIR_DIRS); more; more = themes.GetNext(&context))
    {
        const wxFileName file(wxString(kIconThemeFolder) + "/" + context, name + "-symbolic.svg");
        if (file.FileExists())
            return file.GetFullPath();
    }
    return wxString();
}
