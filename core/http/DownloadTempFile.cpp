#include "DownloadTempFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <wx/filename.h>

#include "PubTools.h"

namespace
{
const wxString DefaultExtension = ".png";
const size_t LongestExtension = 4;
// A fresh UUID practically never collides; the bound only keeps a broken folder from
// spinning forever.
const int NameAttempts = 16;
}

wxString DownloadTempFile::ExtensionOf(const wxString& url)
{
    const int dot = url.Find('.', true);
    if (dot == wxNOT_FOUND)
        return DefaultExtension;
    const wxString extension = url.Mid(dot);
    if (extension.Find('/') != wxNOT_FOUND || extension.length() > LongestExtension)
        return DefaultExtension;
    return extension;
}

bool DownloadTempFile::Create(const wxString& extension, wxFile& file, wxString& path)
{
    for (int attempt = 0; attempt < NameAttempts; ++attempt)
    {
        const wxString candidate = wxFileName::GetTempDir() + wxFileName::GetPathSeparator()
                                   + PubTools::GenerateUUID() + extension;
        const int fd = ::open(candidate.fn_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0)
        {
            file.Attach(fd);
            path = candidate;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}
