#pragma once

#include <map>
#include <string>

#include "FileTransferStatus.h"
#include "HttpUserTaskBase.h"

// Posts one local file with form fields as multipart/form-data and reads the IM server's
// reply. Failures to build the body end the task without a request.
class FileUploadTask : public HttpUserTaskBase
{
public:
    FileUploadTask(const wxString& filePath, bool parseData, UploadCallback callback,
                   const std::map<wxString, wxString>& params);

    void Run() override {}
    // `server` empty: the file server.
    void Run(const wxString& path, const wxString& server);

    const UploadCallback& GetCallback() const { return callback_; }

    // The IM server expects these content types by extension, matched exactly.
    static wxString ContentTypeOf(const wxString& filePath);

protected:
    std::unique_ptr<HttpUserTaskResultBase> CreateResult() override;
    pplx::task<web::http::http_response> AddHeaders(
        web::http::http_request request, std::shared_ptr<web::http::http_pipeline_stage> next) override;

private:
    std::string BuildBody() const;

    wxString filePath_;
    std::map<wxString, wxString> params_;
    UploadCallback callback_;
    bool parseData_;
    std::string body_;
};
