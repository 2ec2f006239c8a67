#pragma once

#include <cstdint>
#include <vector>

#include <cpprest/json.h>
#include <wx/string.h>

class IHttpFile;

// What one file transfer has done so far and how it ended. The HTTP client's threads write
// it; the UI thread reads it while polling progress.
class IHttpFileResult
{
public:
    enum Status
    {
        Constructed = 0,
        Begun = 2,
        Moving = 3,
        Ended = 4
    };

    virtual ~IHttpFileResult() = default;

    virtual void Parse(const wxString& replyBody) = 0;
    virtual void Begin(IHttpFile* file, std::uint64_t totalSize) = 0;
    virtual void Progress(std::uint64_t bytesDone) = 0;
    virtual void Progress(std::vector<unsigned char>& chunk) = 0;
    virtual void End() = 0;
    virtual std::uint64_t GetTotalSize() const = 0;
    virtual std::uint64_t GetProgressSize() const = 0;
    virtual void SetStatus(Status status) = 0;
    virtual Status GetStatus() = 0;
    virtual void SetErrorCode(int code) = 0;
    virtual int GetErrorCode() const = 0;
    virtual void SetErrorInfo(const wxString& info) = 0;
    virtual wxString GetErrorInfo() const = 0;
    virtual bool IsOk() const = 0;

    // Readers of one reply member; false, leaving `out` alone, when it is missing or of
    // another kind.
    static bool Parse(const web::json::object& object, const wxString& key, wxString& out);
    static bool Parse(const web::json::object& object, const wxString& key, std::wstring& out);
    static bool Parse(const web::json::object& object, const wxString& key, int& out);
    static bool Parse(const web::json::object& object, const wxString& key, double& out);
    static bool Parse(const web::json::object& object, const wxString& key, bool& out);
    static bool Parse(const web::json::object& object, const wxString& key, web::json::value& out);
};
