#pragma once

#include <functional>

#include <wx/any.h>

// How a whole-file download ended. 1 carries the local path (wxString), or for a download
// into memory a wxInputStream* that the receiver deletes; 0 carries int 0.
enum DownloadStatus
{
    DownloadFailed = 0,
    DownloadFinished = 1
};

// How an upload ended. 1 carries the remote URL and the local path (both wxString); 0 carries
// int 0 and the reason (wxString).
enum UploadStatus
{
    UploadFailed = 0,
    UploadFinished = 1
};

using DownloadCallback = std::function<void(DownloadStatus, const wxAny&)>;
using UploadCallback = std::function<void(UploadStatus, const wxAny&, const wxAny&)>;
