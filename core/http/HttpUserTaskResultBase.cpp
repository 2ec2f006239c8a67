/*
 * Keeps a reply's cookie and hands its body on as a JSON object, so a subclass can override
 * ParseObject alone.
 */
#include "HttpUserTaskResultBase.h"

void HttpUserTaskResultBase::ParseHeaders(const web::http::http_headers& headers)
{
    FindCookie(headers, cookie_);
}

void HttpUserTaskResultBase::ParseValue(const web::json::value& value)
{
    ParseObject(value.as_object());
}

bool HttpUserTaskResultBase::FindCookie(const web::http::http_headers& headers, wxString& cookie)
{
    // The header map compares names without regard to case.
    const auto found = headers.find("Set-Cookie");
    // Leaves `cookie` untouched, so cookie_ keeps its earlier value.
    if (found == headers.end())
        return false;
    cookie = wxString::FromUTF8(found->second);
    return true;
}
