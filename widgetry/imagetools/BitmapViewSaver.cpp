/*
 * Save decides how the temporary file is filled and alone renames or removes it; CopyBytes and
 * Encode just report success. A byte copy keeps the file as it is, such as all frames of a gif,
 * while encoding stores one picture.
 */
#include "BitmapViewSaver.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wfstream.h>

namespace
{
wxString ExtensionOf(const wxString& path)
{
    wxString extension;
    wxFileName::SplitPath(path, nullptr, nullptr, &extension);
    return extension.Lower();
}

wxBitmapType TypeForExtension(const wxString& extension)
{
    if (extension == "jpg" || extension == "jpeg")
        return wxBITMAP_TYPE_JPEG;
    if (extension == "bmp")
        return wxBITMAP_TYPE_BMP;
    if (extension == "gif")
        return wxBITMAP_TYPE_GIF;
    // Other extensions, and none at all, mean PNG.
    return wxBITMAP_TYPE_PNG;
}
}

bool BitmapViewSaver::Save(const wxString& sourcePath, const wxImage& fallback, const wxString& destination)
{
    wxLogNull quiet;
    const wxString temporary = destination + ".part";
    bool written = false;
    if (!sourcePath.empty() && wxFileName::FileExists(sourcePath))
    {
        // Compared as text, so jpg to jpeg is encoded again.
        if (ExtensionOf(sourcePath) == ExtensionOf(destination))
            written = CopyBytes(sourcePath, temporary);
        else
        {
            wxImage first;
            written = first.LoadFile(sourcePath, wxBITMAP_TYPE_ANY, 0) && Encode(first, temporary, destination);
        }
    }
    else if (fallback.IsOk())
        written = Encode(fallback, temporary, destination);
    if (written && wxRenameFile(temporary, destination, true))
        return true;
    // After a failure the partial file goes and the destination keeps its old content.
    if (wxFileName::FileExists(temporary))
        wxRemoveFile(temporary);
    return false;
}

bool BitmapViewSaver::CopyBytes(const wxString& sourcePath, const wxString& temporary)
{
    wxFileInputStream in(sourcePath);
    if (!in.IsOk())
        return false;
    wxFileOutputStream out(temporary);
    if (!out.IsOk())
        return false;
    out.Write(in);
    // Reading must have stopped at the file's end, not at an error, and Close reports a failure of
    // the final flush.
    return in.GetLastError() == wxSTREAM_EOF && out.IsOk() && out.Close();
}

bool BitmapViewSaver::Encode(const wxImage& image, const wxString& temporary, const wxString& destination)
{
    // The type comes from the destination, since the temporary name ends in .part.
    return image.SaveFile(temporary, TypeForExtension(ExtensionOf(destination)));
}
