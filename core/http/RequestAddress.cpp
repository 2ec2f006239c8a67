#include "RequestAddress.h"

#include <cpprest/base_uri.h>

RequestAddress RequestAddress::Split(const wxString& url)
{
    const web::uri uri(url.utf8_string());
    RequestAddress address;
    std::string server = uri.scheme() + "://" + uri.host();
    if (uri.port() > 0)
        server += ":" + std::to_string(uri.port());
    std::string path = uri.path();
    if (!uri.query().empty())
        path += "?" + uri.query();
    if (!uri.fragment().empty())
        path += "#" + uri.fragment();
    address.server = wxString::FromUTF8(server);
    address.path = wxString::FromUTF8(path);
    return address;
}
