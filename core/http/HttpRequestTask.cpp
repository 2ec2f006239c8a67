/*
 * Sends one message as a GET or a form POST and picks the matching reader for its reply. The
 * message's server type steers the whole path: which server is addressed, which token goes along
 * and which result class is created. Run sets the server, joins its base path with the message's
 * address and branches on the method; a proxied POST then redirects itself to the IM server. The
 * task holds only a plain pointer to the message, which must therefore outlive its use here.
 */
#include "HttpRequestTask.h"

#include <cpprest/uri_builder.h>

#include "ClientConfig.h"
#include "CurrentUserTokens.h"
#include "HttpRequestTaskResult.h"
#include "IMHttpRequestTaskResult.h"
#include "IMsg.h"

namespace
{
const char* const HttpRequestTaskFormContentType = "application/x-www-form-urlencoded";
const char* const HttpRequestTaskProxyRoute = "im/proxy/post";

wxString HttpRequestTaskEncodeData(const wxString& value)
{
    return wxString::FromUTF8(web::uri::encode_data_string(value.utf8_string()));
}

bool UsesPlatformReply(MSG_SERVER_TYPE type)
{
    // These are the same two types that ChosenServer gives a server of their own; the two places
    // must be changed together.
    return type == SERVER_KORVEX || type == SERVER_PALMORA_IMG;
}
}

HttpRequestTask::HttpRequestTask(IMsg* message, const wxString& cookie)
    : message_(message)
    , cookie_(cookie)
{
}

void HttpRequestTask::Run()
{
    try
    {
        const HttpServerConfig& server = ChosenServer();
        SetServer(server.GetFullServer());
        const wxString path = server.GetBasePath() + message_->GetAddress();
        if (message_->IsPost())
            RunPost(path);
        else
            RunGet(path);
    }
    catch (const std::exception&)
    {
        // An address the URI parser refuses ends the task like any other failure.
        FailBeforeRequest(std::current_exception());
    }
}

bool HttpRequestTask::IsIMApiCall() const
{
    return message_->GetServerType() == SERVER_IM_API;
}

const HttpServerConfig& HttpRequestTask::ChosenServer() const
{
    const ClientConfig& config = *ClientConfig::Instance();
    switch (message_->GetServerType())
    {
    case SERVER_KORVEX:
        return config.GetKorvexHttpServer();
    case SERVER_PALMORA_IMG:
        return config.GetPalmoraImgServer();
    // Any other type goes to the IM server, and CreateResult reads its reply in the IM form to
    // match.
    default:
        return config.GetIMHttpServer();
    }
}

void HttpRequestTask::RunGet(const wxString& path)
{
    web::uri_builder builder(web::uri(path.utf8_string()));
    for (const auto& [key, param] : message_->GetParams())
    {
        // Parameters not marked for sending stay in the message and never reach the query.
        if (param.send)
            builder.append_query(key.utf8_string(), param.value.utf8_string());
    }
    if (IsIMApiCall())
    {
        // Encoded once, by the query builder.
        const wxString token = CurrentUserTokens::GetIMToken();
        if (!token.empty())
            builder.append_query("im_token", token.utf8_string());
        builder.append_query("api-version", "2");
    }
    Request(web::http::methods::GET, wxString::FromUTF8(builder.to_string()));
}

void HttpRequestTask::RunPost(const wxString& path)
{
    wxString url = path;
    wxString body = message_->PackPostMsg();
    if (message_->UseProxy())
    {
        // The real target moves into the form field "proxyUrl", and this second SetServer replaces
        // the one made in Run. The path already contains the target's base path, so only the
        // server is put before it.
        const HttpServerConfig& target = ChosenServer();
        const HttpServerConfig& im = ClientConfig::Instance()->GetIMHttpServer();
        SetServer(im.GetFullServer());
        url = im.GetBasePath() + HttpRequestTaskProxyRoute;
        // Encoded because the target address has reserved characters of its own; a "&" in it would
        // otherwise end the field early.
        body << "proxyUrl=" << HttpRequestTaskEncodeData(target.GetFullServer() + path) << "&";
    }
    // Appending works without a separator because each packed pair already ends with "&".
    body << TokenFormFields();
    // Parsing the address here makes a malformed one throw before anything is sent, and Run turns
    // that into a failed task.
    Request(web::http::methods::POST, wxString::FromUTF8(web::uri(url.utf8_string()).to_string()), body,
            HttpRequestTaskFormContentType);
}

wxString HttpRequestTask::TokenFormFields() const
{
    wxString fields;
    // The token follows the message's own server type even on the proxy route, so a proxied
    // platform call carries "token" and not "im_token".
    if (!IsIMApiCall())
    {
        const wxString token = CurrentUserTokens::GetPlatformToken();
        if (!token.empty())
            fields << "token=" << HttpRequestTaskEncodeData(token) << "&";
        return fields;
    }
    const wxString token = CurrentUserTokens::GetIMToken();
    if (!token.empty())
        fields << "im_token=" << HttpRequestTaskEncodeData(token) << "&";
    fields << "api-version=2&";
    return fields;
}

std::unique_ptr<HttpUserTaskResultBase> HttpRequestTask::CreateResult()
{
    // Either result only borrows the message's parser, which the message deletes.
    if (UsesPlatformReply(message_->GetServerType()))
        return std::make_unique<HttpRequestTaskResult>(message_->GetMsgResult());
    return std::make_unique<IMHttpRequestTaskResult>(message_->GetMsgResult());
}

pplx::task<web::http::http_response> HttpRequestTask::AddHeaders(
    web::http::http_request request, std::shared_ptr<web::http::http_pipeline_stage> next)
{
    // A Cookie header already there gets ", " and the cookie appended.
    if (!cookie_.empty())
        request.headers().add("Cookie", cookie_.utf8_string());
    return HttpUserTaskBase::AddHeaders(std::move(request), std::move(next));
}
