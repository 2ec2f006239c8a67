#pragma once

#include <memory>
#include <vector>

#include <wx/stream.h>
#include <wx/string.h>

#include "UserTaskResultBase.h"

// The whole body of one download: written to a file (a new temporary one or the target) or
// kept for a memory stream. Only a 200 reply is kept; anything else leaves no file behind.
class FileDownloadTaskResult : public UserTaskResultBase
{
public:
    FileDownloadTaskResult(const wxString& url, bool saveToFile, const wxString& targetPath);

    // Takes the reply over once it is complete.
    void Keep(int httpStatus, std::vector<unsigned char> body);

    const wxString& GetUrl() const { return url_; }
    bool IsSaveToFile() const { return saveToFile_; }
    const wxString& GetLocalPath() const { return localPath_; }
    int GetHttpStatus() const { return httpStatus_; }
    // True for a 200 reply whose body is in the file or the stream.
    bool IsComplete() const { return complete_; }
    // The memory stream; the caller owns it from then on.
    wxInputStream* TakeStream() { return stream_.release(); }

private:
    bool WriteFile(const std::vector<unsigned char>& body);

    wxString url_;
    bool saveToFile_;
    std::vector<unsigned char> body_;
    wxString localPath_;
    std::unique_ptr<wxInputStream> stream_;
    wxString targetPath_;
    int httpStatus_ = 0;
    bool complete_ = false;
};
