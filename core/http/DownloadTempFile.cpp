/*
 * Makes new files under UUID names. Create and CreateBeside differ only in the name they build;
 * CreateNamed asks for a fresh one on each attempt and sets the path only on success.
 */
#include "DownloadTempFile.h"

#include <cerrno>
#include <fcntl.h>
#include <functional>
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

int CreateNamed(const std::function<wxString()>& name, wxString& path)
{
    for (int attempt = 0; attempt < NameAttempts; ++attempt)
    {
        const wxString candidate = name();
        // O_EXCL makes the check and the creation one step, so an existing file or symbolic link
        // is never opened.
        const int fd = ::open(candidate.fn_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0)
        {
            path = candidate;
            return fd;
        }
        // Only a taken name is worth another try; a missing folder or denied access would fail
        // again.
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}
}

wxString DownloadTempFile::ExtensionOf(const wxString& url)
{
    // Searches from the end: "a.b.jpg" gives ".jpg", while "a.jpeg" gives ".png" because ".jpeg"
    // has five characters.
    const int dot = url.Find('.', true);
    if (dot == wxNOT_FOUND)
        return DefaultExtension;
    const wxString extension = url.Mid(dot);
    if (extension.Find('/') != wxNOT_FOUND || extension.length() > LongestExtension)
        return DefaultExtension;
    return extension;
}

int DownloadTempFile::Create(const wxString& extension, wxString& path)
{
    return CreateNamed(
        [&extension] {
            return wxFileName::GetTempDir() + wxFileName::GetPathSeparator() + PubTools::GenerateUUID() + extension;
        },
        path);
}

int DownloadTempFile::CreateBeside(const wxString& target, wxString& path)
{
    return CreateNamed([&target] { return target + "." + PubTools::GenerateUUID() + ".part"; }, path);
}
