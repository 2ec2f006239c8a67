#pragma once

#include <cpprest/json.h>
#include <wx/string.h>

class ClientConfig;

// One HTTP server of the configuration. Request addresses are GetFullServer() +
// GetBasePath() + a relative path.
class HttpServerConfig
{
public:
    HttpServerConfig(const HttpServerConfig&) = default;
    HttpServerConfig& operator=(const HttpServerConfig&) = default;

    // Scheme, "://", host, and ":port" only when the port is not the scheme's default.
    wxString GetFullServer() const;
    // "/" or "/" + base address + "/".
    wxString GetBasePath() const;

    const wxString& GetServer() const { return server_; }
    int GetPort() const { return port_; }
    const wxString& GetBaseAddress() const { return baseAddress_; }
    bool IsSecured() const { return isSecured_; }

private:
    friend class ClientConfig;

    HttpServerConfig() = default;
    void Parse(const web::json::value& value);
    void Parse(const web::json::object& object);

    wxString server_;
    int port_ = 80;
    wxString baseAddress_;
    bool isSecured_ = false;
};
