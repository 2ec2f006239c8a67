/*
 * Opens the target in Begin, writes the chunks in Progress and closes the file in End. A target
 * that cannot be opened does not stop the transfer: the bytes are still counted, and the error
 * code tells of the loss.
 */
#include "HttpFileDownloadResult.h"

#include <wx/log.h>

#include "DownloadTempFile.h"
#include "IHttpFile.h"

void HttpFileDownloadResult::Parse(const wxString&)
{
}

void HttpFileDownloadResult::Begin(IHttpFile* file, std::uint64_t totalSize)
{
    status_ = Begun;
    totalSize_ = totalSize;
    progressSize_ = 0;
    if (output_.IsOpened())
        return;
    if (!OpenTarget(file))
    {
        // Without this the caller would see status 4 and code 200 and take a missing file
        // for a finished download.
        errorCode_ = CannotOpenTarget;
        errorInfo_ = "Can't open file.";
    }
}

bool HttpFileDownloadResult::OpenTarget(IHttpFile* file)
{
    const wxString path = file->GetFilePath();
    if (path.empty())
    {
        wxString chosen;
        const int fd = DownloadTempFile::Create(DownloadTempFile::ExtensionOf(file->GetFileUrl()), chosen);
        if (fd < 0)
            return false;
        output_.Attach(fd);
        // Written back so that the owner, and the request when it removes a broken download, can
        // find the chosen path.
        file->SetFilePath(chosen);
        return true;
    }
    // An existing file is overwritten; a failure shows in the error code, not in the log.
    wxLogNull quiet;
    return output_.Create(path, true);
}

void HttpFileDownloadResult::Progress(std::uint64_t)
{
}

void HttpFileDownloadResult::Progress(std::vector<unsigned char>& chunk)
{
    status_ = Moving;
    progressSize_ += chunk.size();
    if (output_.IsOpened() && !chunk.empty())
        output_.Write(chunk.data(), chunk.size());
}

void HttpFileDownloadResult::End()
{
    status_ = Ended;
    if (output_.IsOpened())
        output_.Close();
    // Set at the end of failed transfers too; the error code carries the outcome.
    ok_ = true;
}
