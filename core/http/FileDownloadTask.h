#pragma once

#include <atomic>
#include <memory>

#include <cpprest/base_uri.h>

#include "FileDownloadTaskResult.h"
#include "FileTransferStatus.h"
#include "HttpUserTaskBase.h"

// Fetches one URL whole, directly or through the IM server's proxy route, into a file or a
// memory stream. It reports nothing while it runs.
class FileDownloadTask : public HttpUserTaskBase
{
public:
    // Throws the REST SDK's URI exception (after logging it) when the URL is not a URI.
    FileDownloadTask(const wxString& url, bool saveToFile, DownloadCallback callback, bool useProxy,
                     const wxString& targetPath);
    ~FileDownloadTask() override;

    void Run() override;
    // The FileDownloadTaskResult, or an ExceptionTaskResult when the transfer failed.
    std::unique_ptr<UserTaskResultBase> End() override;
    int Wait() override;
    void Cancel() override;

    const DownloadCallback& GetCallback() const { return callback_; }

protected:
    void HandleResponse(pplx::task<web::http::http_response> response) override;

private:
    wxString ProxyPath() const;
    wxString DirectPath() const;

    wxString url_;
    DownloadCallback callback_;
    bool useProxy_;
    web::uri parsedUrl_;
    std::unique_ptr<FileDownloadTaskResult> result_;
    // The body arrives whole before the task is over.
    pplx::task<void> received_;
    bool requested_ = false;
    std::atomic<bool> cancelled_{false};
};
