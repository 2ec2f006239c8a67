#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include <cpprest/http_client.h>
#include <wx/string.h>

// Makes the REST client of one request: server address, proxy, time-out and one pipeline
// stage. Server certificates are always validated.
class HttpClientFactory
{
public:
    using Stage = std::function<pplx::task<web::http::http_response>(
        web::http::http_request, std::shared_ptr<web::http::http_pipeline_stage>)>;

    static constexpr std::chrono::milliseconds DefaultTimeout = std::chrono::seconds(30);

    static std::unique_ptr<web::http::client::http_client> Create(
        const wxString& server, std::chrono::milliseconds timeout, const Stage& stage);

    // "cpprestsdk/2.2.0, " + client type + " (" + operating system + ")", built once.
    static const wxString& GetUserAgent();
    // A stage that sets the User-Agent header, replacing any value, and forwards the request.
    static pplx::task<web::http::http_response> SetUserAgent(
        web::http::http_request request, std::shared_ptr<web::http::http_pipeline_stage> next);

    // The proxy list text "http=host:port;https=host:port" from http_proxy and https_proxy
    // (either letter case); empty without them.
    static wxString ProxyListFromEnvironment();
    // The proxy address for a server from a proxy list text: the first entry holding
    // "https=" (for an https server) or "http=", its "=" written as "://"; empty when none.
    static wxString SelectProxy(const wxString& proxyList, const wxString& server);
};
