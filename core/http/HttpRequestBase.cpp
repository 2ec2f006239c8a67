/*
 * Takes the user agent and the REST clients from HttpClientFactory, so file requests share its
 * settings.
 */
#include "HttpRequestBase.h"

#include "HttpClientFactory.h"

wxString HttpRequestBase::GetUserAgent()
{
    return HttpClientFactory::GetUserAgent();
}

std::unique_ptr<web::http::client::http_client> HttpRequestBase::CreateClient(const wxString& baseAddress)
{
    return HttpClientFactory::Create(baseAddress, HttpClientFactory::DefaultTimeout, &HttpClientFactory::SetUserAgent);
}
