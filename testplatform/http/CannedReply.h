#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <cpprest/json.h>

#include "ReplyGate.h"

// One reply a test server gives: status, headers, body text and the gate that holds it back.
struct CannedReply
{
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;
    // None: the reply goes out at once.
    std::shared_ptr<ReplyGate> gate;

    // An IM API reply in the platform's envelope.
    static CannedReply Envelope(int code, const web::json::value& data = web::json::value::object(),
                                const std::string& errorInfo = std::string());
    // A reply whose whole body is this JSON value (the platform login server's replies).
    static CannedReply Json(const web::json::value& value, int status = 200);
    // Any body at all: broken JSON, HTML error pages, nothing.
    static CannedReply Raw(int status, std::string body, std::string contentType = "text/html");

    CannedReply& WithHeader(std::string name, std::string value);
    CannedReply& HeldBy(std::shared_ptr<ReplyGate> holdBack);
};
