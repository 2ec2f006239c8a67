#pragma once

#include <string>

#include <cpprest/http_client.h>
#include <pplx/pplxtasks.h>

#include "EncryptedLogger.h"
#include "HttpRequestBase.h"

class HttpFile;

// The multipart POST of one HttpFile's local file with its form fields, reporting progress
// while the body goes out.
class HttpFileUpLoadRequest : public HttpRequestBase
{
public:
    explicit HttpFileUpLoadRequest(HttpFile* file);
    ~HttpFileUpLoadRequest() override = default;

    // Issues the POST and returns; the rest runs on the HTTP client's threads and ends with
    // exactly one final callback.
    void Begin();
    // Once cancelled, the request stays cancelled for every later run.
    void Cancel();

private:
    // The form fields in insertion order, then the file part.
    std::string BuildBody() const;
    pplx::task<void> Send(web::http::client::http_client& client, const wxString& path);
    void OnProgress(web::http::message_direction::direction direction, utility::size64_t bytesSent);
    pplx::task<void> OnResponse(web::http::http_response response);
    void Finish(pplx::task<void> chain);

    pplx::task<void> running_;
    HttpFile* file_;
    pplx::cancellation_token_source cancellation_;
};
