/*
 * Builds a multipart body from form fields and one file, then posts it. Run first makes the
 * complete body in memory on the calling thread, and only then the request; AddHeaders, a hook in
 * the client's pipeline, puts the stored bytes into the request on its way out. body_ carries them
 * between the two, so it must be filled before Request is called. CreateResult supplies the object
 * for the reply, already holding the local path.
 */
#include "FileUploadTask.h"

#include <stdexcept>

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "ClientConfig.h"
#include "FileUploadTaskResult.h"
#include "MultipartBody.h"

FileUploadTask::FileUploadTask(const wxString& filePath, bool parseData, UploadCallback callback,
                               const std::map<wxString, wxString>& params)
    : filePath_(filePath)
    , params_(params)
    , callback_(std::move(callback))
    , parseData_(parseData)
{
}

wxString FileUploadTask::ContentTypeOf(const wxString& filePath)
{
    // The lookup is case-sensitive: "photo.png" gives image/png, while "photo.PNG" gives an empty
    // type.
    static const std::map<wxString, wxString> types = {
        {"bmp", "image/bitmap"}, {"png", "image/png"}, {"jpg", "image/jpeg"}, {"jpeg", "image/jpeg"}, {"gif", "image/gif"}};
    const auto type = types.find(wxFileName(filePath).GetExt());
    return type == types.end() ? wxString() : type->second;
}

void FileUploadTask::Run(const wxString& path, const wxString& server)
{
    try
    {
        body_ = BuildBody();
    }
    catch (const std::exception&)
    {
        FailBeforeRequest(std::current_exception());
        return;
    }
    SetServer(server.empty() ? ClientConfig::Instance()->GetFileHttpServer().GetFullServer() : server);
    // The framework sends text bodies; the bytes go in at the client's stage below.
    Request(web::http::methods::POST, path, wxString(), wxString::FromUTF8(MultipartBody::ContentType()));
}

pplx::task<web::http::http_response> FileUploadTask::AddHeaders(
    web::http::http_request request, std::shared_ptr<web::http::http_pipeline_stage> next)
{
    request.set_body(body_, MultipartBody::ContentType());
    return HttpUserTaskBase::AddHeaders(std::move(request), std::move(next));
}

std::string FileUploadTask::BuildBody() const
{
    if (!wxFileName::Exists(filePath_))
        throw std::runtime_error("File does not exist.");
    MultipartBody body;
    for (const auto& [key, value] : params_)
        body.AddField(key, value);
    body.BeginFile(wxFileName(filePath_).GetFullName(), ContentTypeOf(filePath_));
    // wxFile logs its own failures; the exceptions thrown below report them instead.
    wxLogNull quiet;
    wxFile file(filePath_);
    if (!file.IsOpened())
        throw std::runtime_error("Can't open file.");
    const wxFileOffset size = file.Length();
    std::string bytes(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    // An empty file skips the read and goes out as a part without bytes. The signed comparison
    // catches the -1 that Read gives on an error as well as a short read.
    if (!bytes.empty() && file.Read(bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        throw std::runtime_error("Can't read file.");
    body.AppendFileBytes(bytes.data(), bytes.size());
    return body.Finish();
}

std::unique_ptr<HttpUserTaskResultBase> FileUploadTask::CreateResult()
{
    return std::make_unique<FileUploadTaskResult>(filePath_, parseData_);
}
