/*
 * Carries one upload's outcome from the HTTP client's threads to the owner of the job. Two layers
 * are kept apart: error code and error info describe the exchange and the parsing, while response
 * code, user fields, token and URL come from the JSON body. An HTTP status of 200 therefore says
 * nothing about the response code inside the reply.
 */
#pragma once

#include <atomic>

#include "IHttpFileResult.h"

// Progress of a multipart upload and the IM server's reply to it.
class HttpFileUploadResult : public IHttpFileResult
{
public:
    HttpFileUploadResult() = default;
    // Written out because the atomic members delete the implicit copy operations.
    HttpFileUploadResult(const HttpFileUploadResult& other);
    HttpFileUploadResult& operator=(const HttpFileUploadResult& other);
    ~HttpFileUploadResult() override = default;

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
    // True once End has run, whether or not the upload succeeded.
    bool IsOk() const override { return ok_; }

    virtual void SetUserErrorInfo(const wxString& info) { userErrorInfo_ = info; }
    virtual wxString GetUserErrorInfo() { return userErrorInfo_; }
    virtual void SetUserResponseCode(int code) { userResponseCode_ = code; }
    virtual int GetUserResponseCode() const { return userResponseCode_; }

    int GetResponseCode() const { return responseCode_; }
    void SetFileToken(const wxString& token) { fileToken_ = token; }
    wxString GetFileToken() const { return fileToken_; }
    // The address given in the reply's data, not the one the job was posted to.
    void SetFileUrl(const wxString& url) { fileUrl_ = url; }
    wxString GetFileUrl() const { return fileUrl_; }

protected:
    // Throws on JSON of the wrong shape; the public overload catches that and records it in the
    // error info.
    void Parse(const web::json::value& reply);

private:
    void CopyFrom(const HttpFileUploadResult& other);

    // Atomic, so that status, code and sizes can be polled while the HTTP client's threads write
    // them.
    std::atomic<bool> ok_{false};
    std::atomic<Status> status_{Constructed};
    // Stays -1 until a status or an error is recorded, so an upload not yet answered does not look
    // like a 200.
    std::atomic<int> errorCode_{-1};
    wxString errorInfo_;
    wxString userErrorInfo_;
    int userResponseCode_ = 0;
    std::atomic<std::uint64_t> totalSize_{0};
    std::atomic<std::uint64_t> progressSize_{0};
    int responseCode_ = 0;
    wxString fileToken_;
    wxString fileUrl_;
};
