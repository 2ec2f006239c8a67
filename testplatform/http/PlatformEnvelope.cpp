/*
 * Wraps a code, data and error text into one JSON object; data given with a code outside 200 to
 * 299 is dropped.
 */
#include "PlatformEnvelope.h"

web::json::value PlatformEnvelope::Make(int code, const web::json::value& data, const std::string& errorInfo)
{
    web::json::value envelope = web::json::value::object();
    envelope["responsecode"] = web::json::value::string(CodeText(code));
    envelope["errorinfo"] = web::json::value::string(errorInfo);
    if (code >= 200 && code <= 299)
        envelope["data"] = data;
    return envelope;
}

std::string PlatformEnvelope::CodeText(int code)
{
    // So 505 becomes "x505".
    return "x" + std::to_string(code);
}
