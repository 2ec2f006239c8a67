/*
 * Takes a download's body from its part file to where the caller wants it. OpenPart must come
 * first, since it sets partPath_, the state the rest works on; once the file is closed, Keep
 * renames it to the target, adopts it under its own name or reads it into memory. A non-empty
 * partPath_ means this object still has to delete that file, so handing the file over clears it,
 * and the destructor removes whatever is left.
 */
#include "FileDownloadTaskResult.h"

#include <cstdio>

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "DownloadTempFile.h"

namespace
{
const int FileDownloadTaskResultStatusOk = 200;
}

FileDownloadTaskResult::FileDownloadTaskResult(const wxString& url, bool saveToFile, const wxString& targetPath)
    : url_(url)
    , saveToFile_(saveToFile)
    , targetPath_(targetPath)
{
}

FileDownloadTaskResult::~FileDownloadTaskResult()
{
    RemovePart();
}

int FileDownloadTaskResult::OpenPart()
{
    if (saveToFile_ && !targetPath_.empty())
        return DownloadTempFile::CreateBeside(targetPath_, partPath_);
    return DownloadTempFile::Create(DownloadTempFile::ExtensionOf(url_), partPath_);
}

void FileDownloadTaskResult::Keep(std::uint64_t maxBytes)
{
    // An error page is no picture: storing it would also map it for good.
    complete_ = httpStatus_ == FileDownloadTaskResultStatusOk && Place(maxBytes);
    RemovePart();
}

bool FileDownloadTaskResult::Place(std::uint64_t maxBytes)
{
    if (!saveToFile_)
        return ReadPart(maxBytes);
    if (targetPath_.empty())
    {
        localPath_ = partPath_;
        partPath_.clear();
        return true;
    }
    // On POSIX, rename replaces an existing target in one step, so a reader sees the old file or
    // the whole new one. On failure partPath_ stays set and Keep deletes the part file.
    if (std::rename(partPath_.fn_str(), targetPath_.fn_str()) != 0)
        return false;
    partPath_.clear();
    localPath_ = targetPath_;
    return true;
}

bool FileDownloadTaskResult::ReadPart(std::uint64_t maxBytes)
{
    wxLogNull quiet;
    wxFFile file(partPath_, "rb");
    const wxFileOffset length = file.IsOpened() ? file.Length() : -1;
    if (length < 0 || static_cast<std::uint64_t>(length) > maxBytes)
        return false;
    wxMemoryOutputStream bytes;
    const size_t size = static_cast<size_t>(length);
    // An empty body skips the read and still yields a stream, with no bytes in it.
    if (size > 0)
    {
        wxMemoryBuffer buffer;
        const size_t read = file.Read(buffer.GetWriteBuf(size), size);
        buffer.UngetWriteBuf(read);
        if (read != size)
            return false;
        bytes.Write(buffer.GetData(), size);
    }
    stream_ = std::make_unique<wxMemoryInputStream>(bytes);
    return true;
}

void FileDownloadTaskResult::RemovePart()
{
    if (partPath_.empty())
        return;
    wxLogNull quiet;
    wxRemoveFile(partPath_);
    partPath_.clear();
}
