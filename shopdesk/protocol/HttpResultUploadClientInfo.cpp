/*
 * Requires an object; a missing "result" leaves the stored text empty.
 */
#include "protocol/HttpResultUploadClientInfo.h"

#include "protocol/ReplyJson.h"

void HttpResultUploadClientInfo::ParseInternalResult(const web::json::value& value)
{
    result_ = ReplyJson::Text(ReplyJson::Object(value), "result");
}
