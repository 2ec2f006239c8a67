#include "FileDownloadTask.h"

#include <condition_variable>
#include <mutex>
#include <stdexcept>

#include "ClientConfig.h"
#include "DownloadFileBuffer.h"
#include "EncryptedLogger.h"
#include "ExceptionTaskResult.h"
#include "ReplyTooLargeException.h"

namespace
{
const EncryptedLogger fileDownloadTaskLogger("FileDownloadTask");
const int FileDownloadTaskStatusOk = 200;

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

// Told when the answer is over, so that the wait can end at the whole-answer bound instead.
struct FileDownloadTask::Arrival
{
    std::mutex lock;
    std::condition_variable over;
    bool done = false;
};

FileDownloadTask::FileDownloadTask(const wxString& url, bool saveToFile, DownloadCallback callback, bool useProxy,
                                   const wxString& targetPath, const DownloadLimits& limits)
    : url_(url)
    , callback_(std::move(callback))
    , useProxy_(useProxy)
    , parsedUrl_(ParseUrl(url))
    , limits_(limits)
    , result_(std::make_unique<FileDownloadTaskResult>(url, saveToFile, targetPath))
    , arrival_(std::make_shared<Arrival>())
{
}

FileDownloadTask::~FileDownloadTask()
{
    // The answer's continuations write into this task: one dropped without End (its job
    // dropped by a stopping worker) is ended and waited for here.
    if (!requested_)
        return;
    Stop();
    try
    {
        received_.wait();
    }
    catch (...)
    {
    }
}

void FileDownloadTask::Run()
{
    started_ = std::chrono::steady_clock::now();
    if (useProxy_)
    {
        SetServer(ClientConfig::Instance()->GetIMHttpServer().GetFullServer());
        Send(ProxyPath());
        return;
    }
    SetServer(wxString::FromUTF8(parsedUrl_.scheme() + "://" + parsedUrl_.host()
                                 + (parsedUrl_.port() > 0 ? ":" + std::to_string(parsedUrl_.port()) : "")));
    Send(DirectPath());
}

void FileDownloadTask::Send(const wxString& path)
{
    const int fd = result_->OpenPart();
    if (fd < 0)
    {
        FailBeforeRequest(std::make_exception_ptr(std::runtime_error("Can't open file.")));
        return;
    }
    body_ = std::make_shared<DownloadFileBuffer>(fd, limits_.maxBytes, [this] {
        tooLarge_ = true;
        Stop();
    });
    SetTimeout(limits_.stall);
    web::http::http_request request(web::http::methods::GET);
    // The client writes the body straight into the part file, a piece at a time.
    request.set_response_stream(concurrency::streams::streambuf<uint8_t>(body_));
    Request(std::move(request), path);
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
    // Picture bytes, not JSON: the body is kept here instead of by the framework's parser.
    requested_ = true;
    received_ = response.then([this](web::http::http_response reply) { return Receive(reply); });
    received_.then([arrival = arrival_](pplx::task<void> ended) {
        try
        {
            ended.wait();
        }
        catch (...)
        {
            // Seen by Wait; this only tells it that the answer is over.
        }
        std::lock_guard<std::mutex> guard(arrival->lock);
        arrival->done = true;
        arrival->over.notify_all();
    });
}

pplx::task<void> FileDownloadTask::Receive(const web::http::http_response& reply)
{
    result_->SetHttpStatus(reply.status_code());
    // An error page is not wanted, however long it is.
    if (reply.status_code() != FileDownloadTaskStatusOk)
    {
        Stop();
        return pplx::task_from_result();
    }
    if (reply.headers().content_length() > limits_.maxBytes)
    {
        tooLarge_ = true;
        Stop();
        throw ReplyTooLargeException(static_cast<std::size_t>(limits_.maxBytes));
    }
    return reply.content_ready().then([](const web::http::http_response&) {});
}

bool FileDownloadTask::WaitWithinTotal()
{
    std::unique_lock<std::mutex> guard(arrival_->lock);
    return arrival_->over.wait_until(guard, started_ + limits_.total, [this] { return arrival_->done; });
}

int FileDownloadTask::Wait()
{
    if (!requested_)
        throw pplx::invalid_operation("wait() cannot be called on a default constructed task.");
    if (!WaitWithinTotal())
    {
        tooSlow_ = true;
        Stop();
    }
    pplx::task_status status;
    try
    {
        status = received_.wait();
    }
    catch (...)
    {
        ThrowWhyItEnded(std::current_exception());
    }
    if (tooSlow_ || tooLarge_ || cancelled_ || status == pplx::canceled)
        ThrowWhyItEnded(nullptr);
    return status;
}

void FileDownloadTask::ThrowWhyItEnded(std::exception_ptr error)
{
    if (tooLarge_)
        throw ReplyTooLargeException(static_cast<std::size_t>(limits_.maxBytes));
    if (tooSlow_)
        throw std::runtime_error("The download took too long.");
    // The REST client reports a cancelled request as a transport failure.
    if (cancelled_ || !error)
        throw std::runtime_error("User cancelled.");
    std::rethrow_exception(error);
}

void FileDownloadTask::Stop()
{
    // Ending the request closes its connection: nothing more is read from the socket.
    HttpUserTaskBase::Cancel();
}

void FileDownloadTask::Cancel()
{
    cancelled_ = true;
    Stop();
}

std::unique_ptr<UserTaskResultBase> FileDownloadTask::End()
{
    try
    {
        Wait();
        if (!body_->CloseFile())
            throw std::runtime_error("Can't write file.");
        result_->Keep(limits_.maxBytes);
        return std::move(result_);
    }
    catch (const web::http::http_exception& error)
    {
        DropPart();
        return std::make_unique<ExceptionTaskResult>(error, 0);
    }
    catch (const std::exception& error)
    {
        const int httpStatus = result_ ? result_->GetHttpStatus() : 0;
        DropPart();
        return std::make_unique<ExceptionTaskResult>(error, httpStatus);
    }
}

void FileDownloadTask::DropPart()
{
    // The failure is reported before this task is destroyed: its part file goes now, so
    // that nothing of a failed download is left once the caller hears of it.
    result_.reset();
}
