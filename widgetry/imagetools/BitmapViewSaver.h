#pragma once

#include <wx/image.h>
#include <wx/string.h>

// Writes the viewer's image under a chosen name. The destination is written in full to a
// temporary file beside it and renamed over it, so a source that cannot be read or encoded
// never truncates a file the user agreed to overwrite.
class BitmapViewSaver
{
public:
    // With an existing source file: a byte copy when the extensions match whatever their
    // capitals, else its first image re-encoded by the destination's extension. Without one,
    // `fallback` is encoded. Answers whether the destination now holds the image.
    static bool Save(const wxString& sourcePath, const wxImage& fallback, const wxString& destination);

private:
    static bool CopyBytes(const wxString& sourcePath, const wxString& temporary);
    static bool Encode(const wxImage& image, const wxString& temporary, const wxString& destination);
};
