/*
 * Logs in to the IM server by one of two routes. Run takes the server from the client
 * configuration, chooses the route by whether name and password are both given, and passes the
 * path and, for staff, a form body to Request. AddHeaders puts in the cookie, and CreateResult
 * supplies the object for the reply.
 */
#include "HttpKfUserLoginTask.h"

#include <cpprest/uri_builder.h>

#include "ClientConfig.h"
#include "CurrentUserTokens.h"
#include "HttpKfUserLoginTaskResult.h"

namespace
{
const char* const HttpKfUserLoginTaskFormContentType = "application/x-www-form-urlencoded";
// The server tells the engine's sessions apart by this resource prefix.
const char* const ResourcePrefix = "WindowsDesktop";

// Percent-encodes the UTF-8 bytes so that a value cannot break up the form: p&q becomes p%26q
// instead of starting a new field.
wxString HttpKfUserLoginTaskEncode(const wxString& value)
{
    return wxString::FromUTF8(web::uri::encode_data_string(value.utf8_string()));
}

void AppendTokenAndVersion(web::uri_builder& builder)
{
    // An empty token is left out altogether rather than sent as a bare im_token.
    const wxString token = CurrentUserTokens::GetIMToken();
    if (!token.empty())
        builder.append_query("im_token", token.utf8_string());
    builder.append_query("api-version=2");
}
}

HttpKfUserLoginTask::HttpKfUserLoginTask(int type, const wxString& accountName, const wxString& password)
    : type_(type)
    , accountName_(accountName)
    , password_(password)
{
}

void HttpKfUserLoginTask::Run()
{
    try
    {
        SetServer(ClientConfig::Instance()->GetIMHttpServer().GetFullServer());
        // One of the two alone is not enough: a name without a password takes the seller route.
        if (accountName_.empty() || password_.empty())
            Request(web::http::methods::POST, SellerLoginPath());
        else
            Request(web::http::methods::POST, StaffLoginPath(), StaffLoginBody(), HttpKfUserLoginTaskFormContentType);
    }
    catch (const std::exception&)
    {
        // An address that cannot be parsed, for example, throws before a request exists; the
        // failure is handed on here instead of reaching Run's caller.
        FailBeforeRequest(std::current_exception());
    }
}

wxString HttpKfUserLoginTask::SellerLoginPath() const
{
    const wxString basePath = ClientConfig::Instance()->GetIMHttpServer().GetBasePath();
    web::uri_builder builder(web::uri((basePath + "im/thrift/loginSeller").utf8_string()));
    // With base path /b/, type 3 and token T the result is
    // /b/im/thrift/loginSeller?type=3&im_token=T&api-version=2.
    builder.append_query("type", wxString::Format("%d", type_).utf8_string());
    AppendTokenAndVersion(builder);
    return wxString::FromUTF8(builder.to_string());
}

wxString HttpKfUserLoginTask::StaffLoginPath() const
{
    const wxString basePath = ClientConfig::Instance()->GetIMHttpServer().GetBasePath();
    web::uri_builder builder(web::uri((basePath + "im/thrift/loginKfUser").utf8_string()));
    AppendTokenAndVersion(builder);
    return wxString::FromUTF8(builder.to_string());
}

// Name and password travel in the body, not in the URL. For desk1 and p&q it reads
// accountname=desk1&password=p%26q&resource=WindowsDesktop& with the closing ampersand.
wxString HttpKfUserLoginTask::StaffLoginBody() const
{
    wxString body;
    body << "accountname=" << HttpKfUserLoginTaskEncode(accountName_) << "&";
    body << "password=" << HttpKfUserLoginTaskEncode(password_) << "&";
    body << "resource=" << ResourcePrefix << "&";
    return body;
}

std::unique_ptr<HttpUserTaskResultBase> HttpKfUserLoginTask::CreateResult()
{
    // The type reaches the result on both routes, though only the seller path sends it.
    return std::make_unique<HttpKfUserLoginTaskResult>(type_);
}

pplx::task<web::http::http_response> HttpKfUserLoginTask::AddHeaders(
    web::http::http_request request, std::shared_ptr<web::http::http_pipeline_stage> next)
{
    // The cookie is read as the request passes this stage, so it must be set before Run; without
    // one no Cookie header is added here.
    if (!cookie_.empty())
        request.headers().add("Cookie", cookie_.utf8_string());
    return HttpUserTaskBase::AddHeaders(std::move(request), std::move(next));
}
