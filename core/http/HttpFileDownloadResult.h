#pragma once

#include <atomic>

#include <wx/file.h>

#include "IHttpFileResult.h"

// Writes a downloaded body to the file's path, or to a new temporary file when the path is
// empty, chunk by chunk.
class HttpFileDownloadResult : public IHttpFileResult
{
public:
    // Error code when the target file cannot be created: the body is then counted but lost.
    static constexpr int CannotOpenTarget = -1;

    HttpFileDownloadResult() = default;
    ~HttpFileDownloadResult() override = default;

    void Parse(const wxString& replyBody) override;
    void Begin(IHttpFile* file, std::uint64_t totalSize) override;
    void Progress(std::uint64_t bytesDone) override;
    void Progress(std::vector<unsigned char>& chunk) override;
    void End() override;
    std::uint64_t GetTotalSize() const override { return totalSize_; }
    std::uint64_t GetProgressSize() const override { return progressSize_; }
    void SetStatus(Status status) override { status_ = status; }
    Status GetStatus() override { return status_; }
    void SetErrorCode(int code) override { errorCode_ = code; }
    int GetErrorCode() const override { return errorCode_; }
    void SetErrorInfo(const wxString& info) override { errorInfo_ = info; }
    wxString GetErrorInfo() const override { return errorInfo_; }
    bool IsOk() const override { return ok_; }

private:
    bool OpenTarget(IHttpFile* file);

    std::atomic<bool> ok_{false};
    std::atomic<Status> status_{Constructed};
    std::atomic<int> errorCode_{-1};
    wxString errorInfo_;
    std::atomic<std::uint64_t> totalSize_{0};
    std::atomic<std::uint64_t> progressSize_{0};
    wxFile output_;
};
