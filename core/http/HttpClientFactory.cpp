/*
 * Makes HTTP clients, each for one server, with a timeout, an optional proxy and a pipeline stage
 * that handles its requests. Create looks for a proxy only when the client configuration asks for
 * one: ProxyListFromEnvironment writes the environment's proxies as one list, such as
 * "http=host:3128;https=host:3129", and SelectProxy picks the entry for the server's scheme and
 * makes it a URL again. SetUserAgent has the form of such a stage and must pass the request on to
 * the next one for it to be sent.
 */
#include "HttpClientFactory.h"

#include <cstdlib>

#include <wx/tokenzr.h>
#include <wx/utils.h>

#include "ClientConfig.h"

namespace
{
wxString Environment(const char* lowerName, const char* upperName)
{
    // The lower-case name wins; set but empty counts as unset, so the upper-case name is tried
    // next.
    const char* value = std::getenv(lowerName);
    if (value == nullptr || *value == '\0')
        value = std::getenv(upperName);
    return value == nullptr ? wxString() : wxString::FromUTF8(value);
}

// The environment gives proxy URLs; the list text names host and port only.
wxString HostAndPort(wxString proxyUrl)
{
    // With the scheme "http", Find answers 4 and Mid(7) starts at the host. Text without a scheme
    // is kept from its first character.
    const int schemeEnd = proxyUrl.Find("://");
    if (schemeEnd != wxNOT_FOUND)
        proxyUrl = proxyUrl.Mid(schemeEnd + 3);
    while (proxyUrl.EndsWith("/"))
        proxyUrl.RemoveLast();
    return proxyUrl;
}
}

std::unique_ptr<web::http::client::http_client> HttpClientFactory::Create(
    const wxString& server, std::chrono::milliseconds timeout, const Stage& stage)
{
    web::http::client::http_client_config config;
    config.set_timeout(timeout);
    if (ClientConfig::Instance()->UseProxy())
    {
        const wxString proxy = SelectProxy(ProxyListFromEnvironment(), server);
        if (!proxy.empty())
            config.set_proxy(web::web_proxy(web::uri(proxy.utf8_string())));
    }
    auto client = std::make_unique<web::http::client::http_client>(server.utf8_string(), config);
    client->add_handler(stage);
    return client;
}

const wxString& HttpClientFactory::GetUserAgent()
{
    // The server recognises the client by this literal, whatever the library's own version.
    static const wxString userAgent =
        "cpprestsdk/2.2.0, " + ClientConfig::Instance()->GetClientType() + " (" + wxGetOsDescription() + ")";
    return userAgent;
}

pplx::task<web::http::http_response> HttpClientFactory::SetUserAgent(
    web::http::http_request request, std::shared_ptr<web::http::http_pipeline_stage> next)
{
    request.headers()[web::http::header_names::user_agent] = GetUserAgent().utf8_string();
    return next->propagate(request);
}

wxString HttpClientFactory::ProxyListFromEnvironment()
{
    wxString list;
    const wxString http = Environment("http_proxy", "HTTP_PROXY");
    if (!http.empty())
        list << "http=" << HostAndPort(http);
    const wxString https = Environment("https_proxy", "HTTPS_PROXY");
    if (!https.empty())
        list << (list.empty() ? "" : ";") << "https=" << HostAndPort(https);
    return list;
}

wxString HttpClientFactory::SelectProxy(const wxString& proxyList, const wxString& server)
{
    const wxString key = server.Lower().Contains("https://") ? "https=" : "http=";
    wxStringTokenizer entries(proxyList, ";");
    while (entries.HasMoreTokens())
    {
        wxString entry = entries.GetNextToken();
        // "http=" does not occur in "https=", since the s comes between, so a plain HTTP server
        // does not pick up the HTTPS entry.
        if (!entry.Contains(key))
            continue;
        entry.Replace("=", "://");
        return entry;
    }
    return wxString();
}
