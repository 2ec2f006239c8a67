#pragma once

#include <memory>

#include <cpprest/http_client.h>
#include <wx/string.h>

// The base of the file requests: their REST client and user agent.
class HttpRequestBase
{
public:
    virtual ~HttpRequestBase() = default;
    virtual wxString GetUserAgent();

    // A client for the base address with the default time-out, certificate validation on and
    // the user-agent stage.
    static std::unique_ptr<web::http::client::http_client> CreateClient(const wxString& baseAddress);
};
