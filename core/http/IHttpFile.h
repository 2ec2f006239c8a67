#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <wx/string.h>

#include "HttpMessageParam.h"
#include "IHttpFileResult.h"

class IHttpFile;

// Told after every full download chunk, every upload progress report and once at the end;
// runs on a thread of the HTTP client.
using HttpFileCallback = std::function<void(IHttpFile*)>;

// A number chosen by the caller to tell its transfers apart; the engine only carries it.
using HttpFileType = int;

// One file moved over HTTP with a progress display.
class IHttpFile
{
public:
    virtual ~IHttpFile() = default;

    virtual void SetResult(std::shared_ptr<IHttpFileResult> result) = 0;
    virtual std::shared_ptr<IHttpFileResult> GetResult() const = 0;
    virtual void SetFileUrl(const wxString& url) = 0;
    virtual wxString GetFileUrl() const = 0;
    virtual void SetFilePath(const wxString& path) = 0;
    virtual wxString GetFilePath() const = 0;
    virtual void AddParam(const wxString& key, const wxString& value, bool formField) = 0;
    virtual wxString GetParam(const wxString& key) const = 0;
    virtual std::vector<HttpMessageParam> GetParams() const = 0;
    virtual HttpFileCallback GetCallbackHttpFileResult() const = 0;
    virtual void SetHttpFileType(HttpFileType type) = 0;
    virtual HttpFileType GetHttpFileType() const = 0;
    virtual float GetFileUpLoadProgress() = 0;
    virtual void SetUiId(int id) = 0;
    virtual int GetUiId() = 0;
    virtual void SetFileAddress(const wxString& address) = 0;
    virtual wxString GetFileAddress() = 0;
};
