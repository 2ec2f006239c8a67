#pragma once

#include <wx/string.h>

// The files a download writes into: a new file of the temporary folder named by a UUID and the
// extension the URL suggests, or a part file beside the target, which takes the target's
// place only once the download is complete.
class DownloadTempFile
{
public:
    // The text from the URL's last "." when it holds no "/" and is at most four characters
    // long (dot included); ".png" otherwise.
    static wxString ExtensionOf(const wxString& url);

    // Each creates a file that did not exist before, readable by the owner only (the temporary
    // folder is shared with other users) and closed on exec, and answers its descriptor, or -1
    // when none could be created.
    static int Create(const wxString& extension, wxString& path);
    // "<target>.<UUID>.part", in the target's folder so that the rename stays on one file system.
    static int CreateBeside(const wxString& target, wxString& path);
};
