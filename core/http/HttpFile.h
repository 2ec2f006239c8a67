#pragma once

#include "IHttpFile.h"

class HttpFileDownloadRequest;
class HttpFileUpLoadRequest;

// One download or upload of a file with progress, driven by the GUI program. The object must
// live until its final callback has returned: the requests it owns point back to it.
class HttpFile : public IHttpFile
{
public:
    explicit HttpFile(HttpFileType type);
    HttpFile(const HttpFile& other) = default;
    HttpFile& operator=(const HttpFile& other) = default;
    ~HttpFile() override;

    void SetResult(std::shared_ptr<IHttpFileResult> result) override { result_ = std::move(result); }
    std::shared_ptr<IHttpFileResult> GetResult() const override { return result_; }
    void SetFileUrl(const wxString& url) override { fileUrl_ = url; }
    wxString GetFileUrl() const override { return fileUrl_; }
    void SetFilePath(const wxString& path) override { filePath_ = path; }
    wxString GetFilePath() const override { return filePath_; }
    void AddParam(const wxString& key, const wxString& value, bool formField) override;
    wxString GetParam(const wxString& key) const override;
    std::vector<HttpMessageParam> GetParams() const override { return params_; }
    HttpFileCallback GetCallbackHttpFileResult() const override { return callback_; }
    void SetHttpFileType(HttpFileType type) override { type_ = type; }
    HttpFileType GetHttpFileType() const override { return type_; }
    // Percent done; 100 only once the transfer has ended.
    float GetFileUpLoadProgress() override;
    void SetUiId(int id) override { uiId_ = id; }
    int GetUiId() override { return uiId_; }
    void SetFileAddress(const wxString& address) override { fileAddress_ = address; }
    wxString GetFileAddress() override { return fileAddress_; }

    virtual std::shared_ptr<HttpFileUpLoadRequest> GetRequest() { return uploadRequest_; }

    // Start the transfer and return at once; the callback then runs on the HTTP client's
    // threads. The file needs a result first.
    void Download(HttpFileCallback callback);
    void Upload(HttpFileCallback callback);
    // The upload then ends as cancelled and still makes its final callback.
    void CancelUpLoad();

private:
    wxString filePath_;
    wxString fileUrl_;
    std::vector<HttpMessageParam> params_;
    HttpFileType type_;
    int uiId_ = 0;
    HttpFileCallback callback_;
    std::shared_ptr<IHttpFileResult> result_;
    std::shared_ptr<HttpFileDownloadRequest> downloadRequest_;
    std::shared_ptr<HttpFileUpLoadRequest> uploadRequest_;
    wxString fileAddress_;
};
