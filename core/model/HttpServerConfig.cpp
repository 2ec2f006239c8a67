/*
 * Reads one server entry from JSON and builds the parts of its request addresses.
 */
#include "HttpServerConfig.h"

#include <stdexcept>

#include "ReadJsonField.h"

wxString HttpServerConfig::GetFullServer() const
{
    const wxString scheme = isSecured_ ? "https" : "http";
    const int defaultPort = isSecured_ ? 443 : 80;
    wxString full = scheme + "://" + server_;
    if (port_ != defaultPort)
        full << ":" << port_;
    return full;
}

wxString HttpServerConfig::GetBasePath() const
{
    // "api/v1" becomes "/api/v1/"; the slashes are always added, so the stored address should have
    // none at its ends.
    return baseAddress_.empty() ? wxString("/") : "/" + baseAddress_ + "/";
}

void HttpServerConfig::Parse(const web::json::value& value)
{
    Parse(value.as_object());
}

void HttpServerConfig::Parse(const web::json::object& object)
{
    // Read into a local first, so a missing server throws before any member has changed.
    wxString server;
    if (!ReadJsonField(object, "server", server))
        throw std::runtime_error("HTTP server configuration is invalid.");
    server_ = server;
    ReadJsonField(object, "isSecured", isSecured_);
    // Needs isSecured_ read first, and comes before "port" so that a configured port can replace
    // the default.
    port_ = isSecured_ ? 443 : 80;
    ReadJsonField(object, "port", port_);
    ReadJsonField(object, "baseAddress", baseAddress_);
}
