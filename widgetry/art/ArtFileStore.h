#pragma once

#include <wx/ffile.h>
#include <wx/image.h>

#include <vector>

// Encodes pictures by their file extension and writes a file only when its bytes change, so
// that a rerun over unchanged art touches nothing.
class ArtFileStore
{
public:
    // PNG, JPEG (flattened on white, as JPEG has no alpha) or CUR; false for other extensions.
    static bool Encode(const wxImage& image, const wxString& file, std::vector<unsigned char>& bytes);
    // True when the file was written; false when it already held these bytes or on failure
    // (`failed` tells which).
    static bool StoreIfChanged(const wxString& path, const std::vector<unsigned char>& bytes, bool& failed);

private:
    static wxImage FlattenOnWhite(const wxImage& image);
    static bool CloseOnce(wxFFile& file);
};
