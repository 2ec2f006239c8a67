/*
 * Sends a local file and its form fields as one POST. Begin has Send build the whole body in
 * memory and start the task chain. OnProgress reports the bytes sent, OnResponse records the
 * status and lets the result parse a 200 reply, and Finish turns failures into a code or a text.
 * The result must be set on the file beforehand, since Send writes the total size to it.
 */
#include "HttpFileUpLoadRequest.h"

#include <fstream>
#include <iterator>

#include <wx/filename.h>

#include "HttpFile.h"
#include "MultipartBody.h"
#include "RequestAddress.h"
#include "UrlForLog.h"

namespace
{
const int HttpFileUpLoadRequestStatusOk = 200;
// The file server takes every file sent in a chat under this one type.
const char* const ChatFileContentType = "image/png";

// The logger is built on first use, and only once even when several threads arrive together.
const EncryptedLogger& HttpFileUpLoadRequestLog()
{
    static const EncryptedLogger log("HttpFileUpLoadRequest");
    return log;
}
}

HttpFileUpLoadRequest::HttpFileUpLoadRequest(HttpFile* file)
    : file_(file)
{
}

void HttpFileUpLoadRequest::Begin()
{
    pplx::task<void> chain;
    // The client must outlive the reply's body, not only its headers.
    std::shared_ptr<web::http::client::http_client> client;
    try
    {
        const RequestAddress address = RequestAddress::Split(file_->GetFileUrl());
        client = CreateClient(address.server);
        chain = Send(*client, address.path);
    }
    catch (...)
    {
        // A throw while splitting the address, creating the client or sending becomes a failed
        // task, so the final callback is made for it as well.
        chain = pplx::task_from_exception<void>(std::current_exception());
    }
    running_ = chain.then([this, client](pplx::task<void> finished) { Finish(finished); });
}

void HttpFileUpLoadRequest::Cancel()
{
    cancellation_.cancel();
}

pplx::task<void> HttpFileUpLoadRequest::Send(web::http::client::http_client& client, const wxString& path)
{
    web::http::http_request request(web::http::methods::POST);
    request.set_request_uri(path.utf8_string());
    std::string body = BuildBody();
    // The total is the size of the whole multipart body, because the sent byte count covers all of
    // it: a file of 1000 bytes with 300 bytes of fields and framing counts as 1300. The size must
    // be taken before the move below empties the string.
    file_->GetResult()->Begin(file_, body.size());
    request.set_body(std::move(body), MultipartBody::ContentType());
    request.set_progress_handler([this](web::http::message_direction::direction direction,
                                        utility::size64_t bytesSent) { OnProgress(direction, bytesSent); });
    // Logged before it goes: its answer may reach the owner before this thread runs again.
    HttpFileUpLoadRequestLog().Info("Request file upload url: " + UrlForLog::WithoutTokens(file_->GetFileUrl()));
    pplx::task<web::http::http_response> response = client.request(request, cancellation_.get_token());
    return response.then([this](web::http::http_response reply) { return OnResponse(reply); });
}

std::string HttpFileUpLoadRequest::BuildBody() const
{
    MultipartBody body;
    // Parameters without formField stay local: GetParam finds them, but they are not sent.
    for (const HttpMessageParam& param : file_->GetParams())
        if (param.formField)
            body.AddField(param.key, param.value);
    // Only the name: the folders of the local path are nobody else's business.
    const wxString path = file_->GetFilePath();
    body.BeginFile(wxFileName(path).GetFullName(), ChatFileContentType);
    // Binary mode keeps Windows from translating line ends, which would change the bytes.
    std::ifstream file(path.fn_str(), std::ios::binary);
    if (file)
    {
        // The extra parentheses stop this line from being parsed as a function declaration.
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        body.AppendFileBytes(bytes.data(), bytes.size());
    }
    return body.Finish();
}

void HttpFileUpLoadRequest::OnProgress(web::http::message_direction::direction direction, utility::size64_t bytesSent)
{
    // Progress of the reply is ignored; its count would overwrite that of the sent bytes.
    if (direction != web::http::message_direction::upload)
        return;
    file_->GetResult()->Progress(static_cast<std::uint64_t>(bytesSent));
    if (const HttpFileCallback callback = file_->GetCallbackHttpFileResult())
        callback(file_);
}

pplx::task<void> HttpFileUpLoadRequest::OnResponse(web::http::http_response response)
{
    std::shared_ptr<IHttpFileResult> result = file_->GetResult();
    // Set before the reply is parsed, because HttpFileUploadResult::Parse looks at the code.
    result->SetErrorCode(response.status_code());
    result->SetErrorInfo(wxString::FromUTF8(response.reason_phrase()));
    if (response.status_code() != HttpFileUpLoadRequestStatusOk)
        return pplx::task_from_result();
    return response.extract_string().then([result](const std::string& text) {
        result->Parse(wxString::FromUTF8(text));
    });
}

void HttpFileUpLoadRequest::Finish(pplx::task<void> chain)
{
    std::shared_ptr<IHttpFileResult> result = file_->GetResult();
    try
    {
        // Rethrows the chain's failure. A task_canceled leaves code and text as they were.
        chain.get();
    }
    catch (const web::http::http_exception& error)
    {
        if (result)
        {
            result->SetErrorCode(error.error_code().value());
            result->SetErrorInfo(wxString::FromUTF8(error.what()));
        }
    }
    catch (const pplx::task_canceled&)
    {
    }
    catch (const std::exception& error)
    {
        if (result)
            result->SetErrorInfo(wxString::FromUTF8(error.what()));
    }
    catch (...)
    {
        if (result)
            result->SetErrorInfo("exception with no reason");
    }
    // Comes after code and text are set, so whoever sees the status Ended finds them in place.
    if (result)
        result->End();
    // The owner may destroy the file once this callback has returned, so nothing that uses file_
    // may follow it.
    if (const HttpFileCallback callback = file_->GetCallbackHttpFileResult())
        callback(file_);
}
