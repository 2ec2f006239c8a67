#include "FileDownloadTask.h"

#include <stdexcept>

#include "ClientConfig.h"
#include "EncryptedLogger.h"
#include "ExceptionTaskResult.h"

namespace
{
const EncryptedLogger fileDownloadTaskLogger("FileDownloadTask");

web::uri ParseUrl(const wxString& url)
{
    try
    {
        return web::uri(url.utf8_string());
    }
    catch (const std::exception&)
    {
        fileDownloadTaskLogger.Error("FileDownloadTask construct error, maybe url is error.");
        throw;
    }
}
}

FileDownloadTask::FileDownloadTask(const wxString& url, bool saveToFile, DownloadCallback callback, bool useProxy,
                                   const wxString& targetPath)
    : url_(url)
    , callback_(std::move(callback))
    , useProxy_(useProxy)
    , parsedUrl_(ParseUrl(url))
    , result_(std::make_unique<FileDownloadTaskResult>(url, saveToFile, targetPath))
{
}

FileDownloadTask::~FileDownloadTask()
{
    // A task dropped without End must not leave its failure unobserved.
    if (requested_)
        received_.then([](pplx::task<void> ended) {
            try
            {
                ended.get();
            }
            catch (...)
            {
            }
        });
}

void FileDownloadTask::Run()
{
    if (useProxy_)
    {
        SetServer(ClientConfig::Instance()->GetIMHttpServer().GetFullServer());
        Request(web::http::methods::GET, ProxyPath());
        return;
    }
    SetServer(wxString::FromUTF8(parsedUrl_.scheme() + "://" + parsedUrl_.host()
                                 + (parsedUrl_.port() > 0 ? ":" + std::to_string(parsedUrl_.port()) : "")));
    Request(web::http::methods::GET, DirectPath());
}

wxString FileDownloadTask::ProxyPath() const
{
    wxString path = ClientConfig::Instance()->GetIMHttpServer().GetBasePath() + "im/proxy/get?proxyUrl=";
    if (!url_.empty() && url_ != "/")
        path += wxString::FromUTF8(web::uri::encode_data_string(url_.utf8_string()));
    return path;
}

wxString FileDownloadTask::DirectPath() const
{
    std::string path = parsedUrl_.path();
    if (!parsedUrl_.query().empty())
        path += "?" + parsedUrl_.query();
    if (!parsedUrl_.fragment().empty())
        path += "#" + parsedUrl_.fragment();
    return wxString::FromUTF8(path);
}

void FileDownloadTask::HandleResponse(pplx::task<web::http::http_response> response)
{
    // Image bytes, not JSON: the reply is kept here instead of by the framework's parser.
    requested_ = true;
    received_ = response.then([this](web::http::http_response reply) {
        const int status = reply.status_code();
        return reply.extract_vector().then([this, status](std::vector<unsigned char> body) {
            result_->Keep(status, std::move(body));
        });
    });
}

int FileDownloadTask::Wait()
{
    if (!requested_)
        throw pplx::invalid_operation("wait() cannot be called on a default constructed task.");
    pplx::task_status status;
    try
    {
        status = received_.wait();
    }
    catch (const std::exception&)
    {
        // The REST client reports a cancelled request as a transport failure.
        if (cancelled_)
            throw std::runtime_error("User cancelled.");
        throw;
    }
    if (status == pplx::canceled)
        throw std::runtime_error("User cancelled.");
    return status;
}

void FileDownloadTask::Cancel()
{
    cancelled_ = true;
    HttpUserTaskBase::Cancel();
}

std::unique_ptr<UserTaskResultBase> FileDownloadTask::End()
{
    try
    {
        Wait();
        return std::move(result_);
    }
    catch (const web::http::http_exception& error)
    {
        return std::make_unique<ExceptionTaskResult>(error, 0);
    }
    catch (const std::exception& error)
    {
        return std::make_unique<ExceptionTaskResult>(error, result_ ? result_->GetHttpStatus() : 0);
    }
}
