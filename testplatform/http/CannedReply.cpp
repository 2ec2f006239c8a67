/*
 * Builds canned replies in three forms, then lets callers chain headers and a gate onto them.
 */
#include "CannedReply.h"

#include "PlatformEnvelope.h"

CannedReply CannedReply::Envelope(int code, const web::json::value& data, const std::string& errorInfo)
{
    // The code goes into the envelope only; the HTTP status stays 200 even for an error code.
    return Json(PlatformEnvelope::Make(code, data, errorInfo));
}

CannedReply CannedReply::Json(const web::json::value& value, int status)
{
    CannedReply reply;
    reply.status = status;
    reply.body = value.serialize();
    return reply;
}

CannedReply CannedReply::Raw(int status, std::string body, std::string contentType)
{
    CannedReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.contentType = std::move(contentType);
    return reply;
}

CannedReply& CannedReply::WithHeader(std::string name, std::string value)
{
    // Appends without replacing, so a repeated name yields two entries.
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

CannedReply& CannedReply::HeldBy(std::shared_ptr<ReplyGate> holdBack)
{
    gate = std::move(holdBack);
    return *this;
}
