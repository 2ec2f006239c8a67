/*
 * Passes a found cookie and then the JSON body to the message's parser, and skips both when there
 * is none.
 */
#include "HttpRequestTaskResult.h"

#include "IMsgResult.h"

void HttpRequestTaskResult::ParseHeaders(const web::http::http_headers& headers)
{
    HttpUserTaskResultBase::ParseHeaders(headers);
    wxString cookie;
    if (parser_ != nullptr && FindCookie(headers, cookie))
        parser_->SetCookie(cookie);
}

void HttpRequestTaskResult::ParseValue(const web::json::value& value)
{
    if (parser_ != nullptr)
        parser_->ParseInternal(value);
}
