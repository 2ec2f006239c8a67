/*
 * Holds the data of one transfer and hands the work to a request object, made at the first
 * Download or Upload and reused afterwards. The request reads URL, parameters and result back from
 * the HttpFile, so these must be set before the start.
 */
#include "HttpFile.h"

#include "HttpFileDownloadRequest.h"
#include "HttpFileUpLoadRequest.h"

namespace
{
const int TransferDone = 200;
const float Complete = 100.0f;
const float AlmostComplete = 99.0f;
}

HttpFile::HttpFile(HttpFileType type)
    : type_(type)
{
}

HttpFile::~HttpFile() = default;

void HttpFile::AddParam(const wxString& key, const wxString& value, bool formField)
{
    params_.push_back(HttpMessageParam{key, value, formField});
}

// The first match wins when a key was added twice; an unknown key gives an empty string.
wxString HttpFile::GetParam(const wxString& key) const
{
    for (const HttpMessageParam& param : params_)
        if (param.key == key)
            return param.value;
    return wxString();
}

// With 2000 bytes in total, 500 moved give 25, and 2000 moved give 99 until the status is Ended. A
// total of 0 gives 0, which also avoids the division.
float HttpFile::GetFileUpLoadProgress()
{
    if (!result_ || result_->GetTotalSize() == 0)
        return 0;
    const bool ended = result_->GetStatus() == IHttpFileResult::Ended;
    if (ended && result_->GetErrorCode() == TransferDone)
        return Complete;
    const float percent = static_cast<float>(result_->GetProgressSize()) * 100.0f
                          / static_cast<float>(result_->GetTotalSize());
    if (percent != Complete || ended)
        return percent;
    // Every byte may be out while the reply is still awaited.
    return AlmostComplete;
}

void HttpFile::Download(HttpFileCallback callback)
{
    // Stored before Begin, because the request fetches it from here on other threads.
    callback_ = std::move(callback);
    if (!downloadRequest_)
        downloadRequest_ = std::make_shared<HttpFileDownloadRequest>(this);
    downloadRequest_->Begin();
}

void HttpFile::Upload(HttpFileCallback callback)
{
    callback_ = std::move(callback);
    if (!uploadRequest_)
        uploadRequest_ = std::make_shared<HttpFileUpLoadRequest>(this);
    uploadRequest_->Begin();
}

void HttpFile::CancelUpLoad()
{
    if (uploadRequest_)
        uploadRequest_->Cancel();
}
