#include "FileDownloadTaskResult.h"

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "DownloadTempFile.h"

namespace
{
const int FileDownloadTaskResultStatusOk = 200;

bool WriteAll(wxFile& file, const std::vector<unsigned char>& body)
{
    return body.empty() || file.Write(body.data(), body.size()) == body.size();
}
}

FileDownloadTaskResult::FileDownloadTaskResult(const wxString& url, bool saveToFile, const wxString& targetPath)
    : url_(url)
    , saveToFile_(saveToFile)
    , targetPath_(targetPath)
{
}

void FileDownloadTaskResult::Keep(int httpStatus, std::vector<unsigned char> body)
{
    httpStatus_ = httpStatus;
    // An error page is no picture: storing it would also map it for good.
    if (httpStatus != FileDownloadTaskResultStatusOk)
        return;
    if (saveToFile_)
    {
        complete_ = WriteFile(body);
        return;
    }
    // The stream gets its own copy: the receiver may keep it beyond this result.
    wxMemoryOutputStream copy;
    if (!body.empty())
        copy.Write(body.data(), body.size());
    stream_ = std::make_unique<wxMemoryInputStream>(copy);
    body_ = std::move(body);
    complete_ = true;
}

bool FileDownloadTaskResult::WriteFile(const std::vector<unsigned char>& body)
{
    wxLogNull quiet;
    wxFile file;
    if (targetPath_.empty())
    {
        if (!DownloadTempFile::Create(DownloadTempFile::ExtensionOf(url_), file, localPath_))
            return false;
    }
    else
    {
        localPath_ = targetPath_;
        if (!file.Create(localPath_, true))
            return false;
    }
    const bool written = WriteAll(file, body) && file.Close();
    if (!written)
        wxRemoveFile(localPath_);
    return written;
}
