/*
 * Goes by the path's last extension alone, so shot.bmp.JPG is lower-cased to jpg and gives JPEG.
 */
#include "ScreenShotFileFormat.h"

#include <wx/filename.h>

wxBitmapType ScreenShotFileFormat::ForPath(const wxString& path)
{
    const wxString extension = wxFileName(path).GetExt().Lower();
    if (extension == "jpg" || extension == "jpeg")
        return wxBITMAP_TYPE_JPEG;
    if (extension == "bmp")
        return wxBITMAP_TYPE_BMP;
    return wxBITMAP_TYPE_PNG;
}
