#pragma once

#include <wx/file.h>
#include <wx/string.h>

// A download without a target lands in a new file of the temporary folder, named by a UUID
// and the extension the URL suggests.
class DownloadTempFile
{
public:
    // The text from the URL's last "." when it holds no "/" and is at most four characters
    // long (dot included); ".png" otherwise.
    static wxString ExtensionOf(const wxString& url);

    // Creates a file that did not exist before, readable by the owner only (the temporary
    // folder is shared with other users). Answers false when none could be created.
    static bool Create(const wxString& extension, wxFile& file, wxString& path);
};
