#pragma once

#include "HttpUserTaskBase.h"

class HttpServerConfig;
class IMsg;

// The request of one HttpMessage: the server by the message's server type, a GET with a
// query or a form POST (optionally through the IM server's proxy route), the tokens of the
// logged-in user and the cookie. The message and its parser stay the requester's.
class HttpRequestTask : public HttpUserTaskBase
{
public:
    HttpRequestTask(IMsg* message, const wxString& cookie);

    void Run() override;

protected:
    std::unique_ptr<HttpUserTaskResultBase> CreateResult() override;
    pplx::task<web::http::http_response> AddHeaders(
        web::http::http_request request, std::shared_ptr<web::http::http_pipeline_stage> next) override;

private:
    bool IsIMApiCall() const;
    const HttpServerConfig& ChosenServer() const;
    void RunGet(const wxString& path);
    void RunPost(const wxString& path);
    wxString TokenFormFields() const;

    IMsg* message_;
    wxString cookie_;
};
