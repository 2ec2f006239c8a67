#pragma once

#include <string>

#include <cpprest/json.h>

// The IM API's reply envelope as the platform writes it: "responsecode" is a text with one
// leading character before the number, "data" comes only with the codes 200 to 299, and
// "errorinfo" carries the error text.
class PlatformEnvelope
{
public:
    static web::json::value Make(int code, const web::json::value& data, const std::string& errorInfo);
    static std::string CodeText(int code);
};
