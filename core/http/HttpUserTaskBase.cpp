#include "HttpUserTaskBase.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "BoundedReplyBody.h"
#include "EncryptedLogger.h"
#include "ExceptionTaskResult.h"
#include "HttpErrorException.h"
#include "ReplyTooLargeException.h"
#include "UrlForLog.h"

namespace
{
const EncryptedLogger httpUserTaskBaseLogger("HttpUserTaskBase");
}

HttpUserTaskBase::HttpUserTaskBase() = default;

HttpUserTaskBase::~HttpUserTaskBase()
{
    // The reply's continuations write into this object: a request still in flight (its job
    // dropped by a stopping worker, say) ends before the object does.
    cancellation_.cancel();
    try
    {
        finalTask_.wait();
    }
    catch (...)
    {
        // Never started, cancelled or failed: all that matters is that it is over.
    }
}

void HttpUserTaskBase::Request(const web::http::method& method, const wxString& url)
{
    Send(web::http::http_request(method), url);
}

void HttpUserTaskBase::Request(web::http::http_request request, const wxString& url)
{
    Send(std::move(request), url);
}

void HttpUserTaskBase::Request(const web::http::method& method, const wxString& url, const wxString& body,
                               const wxString& contentType)
{
    web::http::http_request request(method);
    // As bytes: the library's text-body overload reads a char buffer through an unsigned
    // char stream, which the undefined-behaviour checks reject.
    const std::string bytes = body.utf8_string();
    request.set_body(std::vector<unsigned char>(bytes.begin(), bytes.end()));
    request.headers().set_content_type(contentType.utf8_string());
    Send(request, url);
}

void HttpUserTaskBase::Send(web::http::http_request request, const wxString& url)
{
    try
    {
        requestId_ = Generate();
        // Tokens in a query must not reach the log.
        httpUserTaskBaseLogger.Info("Request url: " + UrlForLog::WithoutTokens(url) + ", id: " + wxString::FromUTF8(requestId_));
        client_ = HttpClientFactory::Create(server_, timeout_, [this](auto request, auto next) {
            return AddHeaders(std::move(request), std::move(next));
        });
        request.set_request_uri(url.utf8_string());
        HandleResponse(client_->request(request, cancellation_.get_token()));
        ObserveFailure();
    }
    catch (const std::exception&)
    {
        // The final task stays empty; End reports the request as never started.
    }
}

void HttpUserTaskBase::HandleResponse(pplx::task<web::http::http_response> response)
{
    finalTask_ = response
                     .then([this](web::http::http_response reply) {
                         httpStatus_ = reply.status_code();
                         logText_ << "Request id: " << wxString::FromUTF8(requestId_) << ", status: " << httpStatus_;
                         if (httpStatus_ == web::http::status_codes::NotFound)
                             throw HttpErrorException(httpStatus_);
                         replyHeaders_ = reply.headers();
                         // Replies are JSON whatever their content type says.
                         return BoundedReplyBody::Read(reply, MaxReplyBytes, [this] { OnReplyTooLarge(); });
                     })
                     .then([this](const utility::string_t& body) { replyJson_ = web::json::value::parse(body); });
}

void HttpUserTaskBase::OnReplyTooLarge()
{
    // Ending the request closes its connection: the rest of the body is never read.
    replyTooLarge_ = true;
    cancellation_.cancel();
}

void HttpUserTaskBase::FailBeforeRequest(std::exception_ptr error)
{
    finalTask_ = pplx::task_from_exception<void>(error);
    ObserveFailure();
}

void HttpUserTaskBase::ObserveFailure()
{
    // The task library ends the process when a failed task is destroyed unobserved, as it
    // would be for a task that was dropped without End; End still sees the failure.
    finalTask_.then([](pplx::task<void> ended) {
        try
        {
            ended.get();
        }
        catch (...)
        {
        }
    });
}

pplx::task<web::http::http_response> HttpUserTaskBase::AddHeaders(
    web::http::http_request request, std::shared_ptr<web::http::http_pipeline_stage> next)
{
    return HttpClientFactory::SetUserAgent(std::move(request), std::move(next));
}

std::unique_ptr<HttpUserTaskResultBase> HttpUserTaskBase::CreateResult()
{
    return std::make_unique<HttpUserTaskResultBase>();
}

int HttpUserTaskBase::Wait()
{
    pplx::task_status status;
    try
    {
        status = finalTask_.wait();
    }
    catch (const pplx::invalid_operation&)
    {
        throw;
    }
    catch (const std::exception&)
    {
        // The request was ended here because of its size, not by the user.
        if (replyTooLarge_)
            throw ReplyTooLargeException(MaxReplyBytes);
        // The REST client reports a cancelled request as a transport failure.
        if (cancellation_.get_token().is_canceled())
            throw std::runtime_error("User cancelled.");
        throw;
    }
    if (replyTooLarge_)
        throw ReplyTooLargeException(MaxReplyBytes);
    if (status == pplx::canceled)
        throw std::runtime_error("User cancelled.");
    return status;
}

void HttpUserTaskBase::Cancel()
{
    cancellation_.cancel();
}

std::unique_ptr<UserTaskResultBase> HttpUserTaskBase::End()
{
    const wxString id = wxString::FromUTF8(requestId_);
    try
    {
        return EndWithResult();
    }
    catch (const web::http::http_exception& e)
    {
        httpUserTaskBaseLogger.Error("Request id: " + id + wxString::Format(", error code: %d", e.error_code().value()) +
                  ", error message: " + wxString::FromUTF8(e.error_code().message()));
        return std::make_unique<ExceptionTaskResult>(e, 0);
    }
    catch (const std::exception& e)
    {
        httpUserTaskBaseLogger.Error("Request id: " + id + wxString::Format(", code: %d", httpStatus_) + ", error: " +
                  wxString::FromUTF8(e.what()));
        return std::make_unique<ExceptionTaskResult>(e, httpStatus_);
    }
}

std::unique_ptr<UserTaskResultBase> HttpUserTaskBase::EndWithResult()
{
    Wait();
    if (!logText_.empty())
        httpUserTaskBaseLogger.Info(logText_);
    logText_.clear();
    auto result = CreateResult();
    result->ParseHeaders(replyHeaders_);
    result->ParseValue(replyJson_);
    return result;
}
