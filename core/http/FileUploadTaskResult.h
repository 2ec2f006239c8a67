#pragma once

#include "IMHttpUserTaskResultBase.h"

// The IM server's reply to a file upload; with the parse-data flag it keeps the "url" and
// "filetoken" of the reply's "data".
class FileUploadTaskResult : public IMHttpUserTaskResultBase
{
public:
    FileUploadTaskResult(const wxString& localPath, bool parseData);

    void ParseData(const web::json::value& data) override;

    const wxString& GetLocalPath() const { return localPath_; }
    const wxString& GetUrl() const { return url_; }
    const wxString& GetFileToken() const { return fileToken_; }

private:
    wxString localPath_;
    bool parseData_;
    wxString url_;
    wxString fileToken_;
};
