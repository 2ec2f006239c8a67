#pragma once

#include <atomic>
#include <chrono>
#include <memory>

#include <cpprest/base_uri.h>

#include "DownloadLimits.h"
#include "FileDownloadTaskResult.h"
#include "FileTransferStatus.h"
#include "HttpUserTaskBase.h"

class DownloadFileBuffer;

// Fetches one URL, directly or through the IM server's proxy route, into a file or a memory
// stream, within DownloadLimits: the body streams into a part file as it arrives, a declared
// length over the bound is refused before any of the body is taken, and the answer ends at the
// bound, after a stall or when it takes too long in all. It reports nothing while it runs.
class FileDownloadTask : public HttpUserTaskBase
{
public:
    // Throws the REST SDK's URI exception (after logging it) when the URL is not a URI.
    FileDownloadTask(const wxString& url, bool saveToFile, DownloadCallback callback, bool useProxy,
                     const wxString& targetPath, const DownloadLimits& limits = DownloadLimits());
    ~FileDownloadTask() override;

    void Run() override;
    // The FileDownloadTaskResult, or an ExceptionTaskResult when the transfer failed or broke
    // a bound.
    std::unique_ptr<UserTaskResultBase> End() override;
    int Wait() override;
    void Cancel() override;

    const DownloadCallback& GetCallback() const { return callback_; }

protected:
    void HandleResponse(pplx::task<web::http::http_response> response) override;

private:
    struct Arrival;

    wxString ProxyPath() const;
    wxString DirectPath() const;
    void Send(const wxString& path);
    pplx::task<void> Receive(const web::http::http_response& reply);
    // Whether the answer was over before the whole-answer bound.
    bool WaitWithinTotal();
    void Stop();
    [[noreturn]] void ThrowWhyItEnded(std::exception_ptr error);
    void DropPart();

    wxString url_;
    DownloadCallback callback_;
    bool useProxy_;
    web::uri parsedUrl_;
    DownloadLimits limits_;
    std::unique_ptr<FileDownloadTaskResult> result_;
    std::shared_ptr<DownloadFileBuffer> body_;
    std::chrono::steady_clock::time_point started_;
    // Over once the body is whole in the part file, or the answer failed.
    pplx::task<void> received_;
    std::shared_ptr<Arrival> arrival_;
    bool requested_ = false;
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> tooLarge_{false};
    std::atomic<bool> tooSlow_{false};
};
