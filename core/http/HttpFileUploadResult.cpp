/*
 * Keeps the state of one upload and reads the server's JSON reply. Begin, Progress and End move
 * the status forward while the request runs; Parse fills in the server's answer before End.
 */
#include "HttpFileUploadResult.h"

#include "IMHttpUserTaskResultBase.h"

#include <stdexcept>

namespace
{
const int NotFound = 404;
}

HttpFileUploadResult::HttpFileUploadResult(const HttpFileUploadResult& other)
    : IHttpFileResult(other)
{
    CopyFrom(other);
}

HttpFileUploadResult& HttpFileUploadResult::operator=(const HttpFileUploadResult& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

// A std::atomic cannot be copied, so every field is carried over by hand, and a new field must be
// added here. The loads are separate, so a copy taken during a transfer may mix older and newer
// values.
void HttpFileUploadResult::CopyFrom(const HttpFileUploadResult& other)
{
    ok_ = other.ok_.load();
    status_ = other.status_.load();
    errorCode_ = other.errorCode_.load();
    errorInfo_ = other.errorInfo_;
    userErrorInfo_ = other.userErrorInfo_;
    userResponseCode_ = other.userResponseCode_;
    totalSize_ = other.totalSize_.load();
    progressSize_ = other.progressSize_.load();
    responseCode_ = other.responseCode_;
    fileToken_ = other.fileToken_;
    fileUrl_ = other.fileUrl_;
}

void HttpFileUploadResult::Parse(const wxString& replyBody)
{
    if (errorCode_ == NotFound)
        return;
    try
    {
        // Malformed JSON, or a reply that is not an object, ends in the catch below; the error
        // code keeps its value.
        Parse(web::json::value::parse(replyBody.utf8_string()));
    }
    catch (...)
    {
        errorInfo_ = "Parse Json Error.";
    }
}

void HttpFileUploadResult::Parse(const web::json::value& reply)
{
    const web::json::object& object = reply.as_object();
    userResponseCode_ = 0;
    try
    {
        userResponseCode_ = IMHttpUserTaskResultBase::ReadResponseCode(object);
        // The class name is needed because this class's own Parse overloads hide those of the
        // base.
        IHttpFileResult::Parse(object, "errorinfo", userErrorInfo_);
    }
    catch (...)
    {
        // The user fields are a best effort; the strict read below decides the outcome.
    }
    // The same read as above, but an exception now goes on to the caller.
    responseCode_ = IMHttpUserTaskResultBase::ReadResponseCode(object);
    web::json::value data;
    // Without this field, token and URL keep their earlier values.
    if (IHttpFileResult::Parse(object, "data", data))
    {
        const web::json::object& fields = data.as_object();
        IHttpFileResult::Parse(fields, "filetoken", fileToken_);
        IHttpFileResult::Parse(fields, "url", fileUrl_);
    }
}

void HttpFileUploadResult::Begin(IHttpFile*, std::uint64_t totalSize)
{
    status_ = Begun;
    totalSize_ = totalSize;
    progressSize_ = 0;
}

void HttpFileUploadResult::Progress(std::uint64_t bytesDone)
{
    status_ = Moving;
    // A running total, not an increment: 1000 and then 2500 leave 2500.
    progressSize_ = bytesDone;
}

void HttpFileUploadResult::Progress(std::vector<unsigned char>&)
{
}

void HttpFileUploadResult::End()
{
    status_ = Ended;
    ok_ = true;
}
