/*
 * Requires an object but accepts a missing "userjid", which gives an empty JID.
 */
#include "protocol/HttpResultQueryUserByUserId.h"

#include "protocol/ReplyJson.h"

void HttpResultQueryUserByUserId::ParseInternalResult(const web::json::value& value)
{
    userJid_ = ReplyJson::Text(ReplyJson::Object(value), "userjid");
}
