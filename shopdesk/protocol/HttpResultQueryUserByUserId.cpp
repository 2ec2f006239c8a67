#include "HttpResultQueryUserByUserId.h"

#include "ReplyJson.h"

void HttpResultQueryUserByUserId::ParseInternalResult(const web::json::value& value)
{
    userJid_ = ReplyJson::Text(ReplyJson::Object(value), "userjid");
}
