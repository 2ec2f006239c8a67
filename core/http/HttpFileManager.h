#pragma once

#include "IHttpFile.h"

// Starts the GUI program's file transfers. Both operations return once the request is on
// its way and answer false only for a job that is not an HttpFile.
class HttpFileManager
{
public:
    HttpFileManager() = default;
    HttpFileManager(const HttpFileManager&) = default;
    HttpFileManager& operator=(const HttpFileManager&) = default;
    virtual ~HttpFileManager() = default;

    // The job's URL is a path below the file server (or below its own file address); it
    // becomes the absolute address before the upload starts.
    bool UploadHttpFile(IHttpFile* job, HttpFileCallback callback);
    // The job's URL is absolute.
    bool DownloadHttpFile(IHttpFile* job, HttpFileCallback callback);
};
