#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include <cpprest/http_client.h>
#include <pplx/pplxtasks.h>
#include <wx/string.h>

#include "HttpClientFactory.h"
#include "HttpUserTaskResultBase.h"
#include "TaskIdGenerator.h"
#include "UserTaskBase.h"

// A task that sends one HTTP request. `Run` starts it on the owner's thread; the reply is
// read and parsed as JSON on the REST client's task pool; `End`, on an engine worker, waits
// and hands over the result or an ExceptionTaskResult: no failure leaves it as an exception.
// `End` must never run on the REST client's own pool, whose threads it waits for. The
// continuations refer to the task, so owners hold it until `End` has returned.
class HttpUserTaskBase : public UserTaskBase, public TaskIdGenerator
{
public:
    // The longest JSON reply body taken; a longer one ends the request as a data error. Real
    // replies stay far below it: the largest, the friend list, takes about 120 bytes a contact
    // (2.4 MB for 20,000), so it leaves room for 20,000 contacts of 800 bytes each, while a
    // server sending without end costs the process no more than this.
    static constexpr std::size_t MaxReplyBytes = 16 * 1024 * 1024;

    HttpUserTaskBase();
    ~HttpUserTaskBase() override;

    void Run() override {}
    std::unique_ptr<UserTaskResultBase> End() override;
    // Throws "User cancelled." when cancelled and the request's own failure otherwise.
    int Wait() override;
    // Safe from any thread.
    void Cancel() override;

    // The REST client's time-out; tests shorten it.
    void SetTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
    std::chrono::milliseconds GetTimeout() const { return timeout_; }

protected:
    virtual void HandleResponse(pplx::task<web::http::http_response> response);
    virtual std::unique_ptr<HttpUserTaskResultBase> CreateResult();
    // The client's pipeline stage; overrides end by calling this one, which forwards.
    virtual pplx::task<web::http::http_response> AddHeaders(
        web::http::http_request request, std::shared_ptr<web::http::http_pipeline_stage> next);

    // `url` is relative to the server: path, query and fragment.
    void Request(const web::http::method& method, const wxString& url);
    void Request(const web::http::method& method, const wxString& url, const wxString& body,
                 const wxString& contentType);
    // A request the task prepared itself (a response stream of its own, say).
    void Request(web::http::http_request request, const wxString& url);

    void SetServer(const wxString& server) { server_ = server; }
    // Ends the task with `error` before any request went out.
    void FailBeforeRequest(std::exception_ptr error);

private:
    void Send(web::http::http_request request, const wxString& url);
    std::unique_ptr<UserTaskResultBase> EndWithResult();
    void ObserveFailure();
    void OnReplyTooLarge();

    wxString server_;
    pplx::cancellation_token_source cancellation_;
    pplx::task<void> finalTask_;
    web::json::value replyJson_;
    web::http::http_headers replyHeaders_;
    std::string requestId_;
    wxString logText_;
    int httpStatus_ = 0;
    std::atomic<bool> replyTooLarge_{false};
    std::chrono::milliseconds timeout_ = HttpClientFactory::DefaultTimeout;
    std::unique_ptr<web::http::client::http_client> client_;
};
