#pragma once

#include "HttpUserTaskResultBase.h"

class IMsgResult;

// The result of a platform or image server reply: the whole body goes to the reply parser.
class HttpRequestTaskResult : public HttpUserTaskResultBase
{
public:
    // The parser stays the message's.
    explicit HttpRequestTaskResult(IMsgResult* parser) : parser_(parser) {}

    void ParseHeaders(const web::http::http_headers& headers) override;
    // Any JSON kind.
    void ParseValue(const web::json::value& value) override;

private:
    IMsgResult* parser_;
};
