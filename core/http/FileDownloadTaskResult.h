#pragma once

#include <cstdint>
#include <memory>

#include <wx/stream.h>
#include <wx/string.h>

#include "UserTaskResultBase.h"

// Where one download's body goes: a part file written while the body arrives, which becomes,
// once a 200 reply is complete, the file asked for (a new temporary one, or the target, which
// a failed download leaves as it was) or the bytes of a memory stream. Anything else removes
// the part file.
class FileDownloadTaskResult : public UserTaskResultBase
{
public:
    FileDownloadTaskResult(const wxString& url, bool saveToFile, const wxString& targetPath);
    ~FileDownloadTaskResult() override;

    // Creates the part file; answers its descriptor, or -1 when none could be made.
    int OpenPart();
    void SetHttpStatus(int httpStatus) { httpStatus_ = httpStatus; }
    // The body is whole in the closed part file: a 200 reply takes its place, anything else
    // is dropped. `maxBytes` bounds what a memory stream reads back.
    void Keep(std::uint64_t maxBytes);

    const wxString& GetUrl() const { return url_; }
    bool IsSaveToFile() const { return saveToFile_; }
    const wxString& GetLocalPath() const { return localPath_; }
    int GetHttpStatus() const { return httpStatus_; }
    // True for a 200 reply whose body is in the file or the stream.
    bool IsComplete() const { return complete_; }
    // The memory stream; the caller owns it from then on.
    wxInputStream* TakeStream() { return stream_.release(); }

private:
    bool Place(std::uint64_t maxBytes);
    bool ReadPart(std::uint64_t maxBytes);
    void RemovePart();

    wxString url_;
    bool saveToFile_;
    wxString localPath_;
    std::unique_ptr<wxInputStream> stream_;
    wxString targetPath_;
    wxString partPath_;
    int httpStatus_ = 0;
    bool complete_ = false;
};
