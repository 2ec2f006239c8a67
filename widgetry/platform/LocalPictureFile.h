#pragma once

#include <wx/buffer.h>
#include <wx/string.h>

#include <cstdint>

// A picture file that something outside the program names: a record of the editor's own
// clipboard format or a pasted file list, which any program on the desktop can put there.
// Only a regular file with a picture extension and at most `maxBytes` is read; a FIFO, a
// device, a folder or a symbolic link is refused before anything could block on it.
class LocalPictureFile
{
public:
    static bool HasPictureExtension(const wxString& path);
    // Reads the whole file into `bytes`; false, with `bytes` untouched, for anything else.
    static bool Read(const wxString& path, uint64_t maxBytes, wxMemoryBuffer& bytes);
};
