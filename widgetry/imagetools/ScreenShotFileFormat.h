#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

// The encoding a saved capture gets from the name the user chose. The name itself is never
// changed: a changed name would bypass the save dialog's overwrite prompt.
class ScreenShotFileFormat
{
public:
    // jpg and jpeg give JPEG, bmp BMP, whatever their capitals; anything else, or no
    // extension, PNG.
    static wxBitmapType ForPath(const wxString& path);
};
