#pragma once

#include <cpprest/http_headers.h>
#include <cpprest/json.h>
#include <wx/string.h>

#include "UserTaskResultBase.h"

// The result of a reply whose body is a JSON object.
class HttpUserTaskResultBase : public UserTaskResultBase
{
public:
    bool IsError() const override { return false; }
    // Keeps the "Set-Cookie" value (header name in any letter case).
    virtual void ParseHeaders(const web::http::http_headers& headers);
    virtual void ParseObject(const web::json::object& object) {}
    // The JSON library throws when the value is not an object.
    virtual void ParseValue(const web::json::value& value);

    const wxString& GetCookie() const { return cookie_; }

protected:
    // The "Set-Cookie" value, or false when the headers have none.
    static bool FindCookie(const web::http::http_headers& headers, wxString& cookie);

private:
    wxString cookie_;
};
