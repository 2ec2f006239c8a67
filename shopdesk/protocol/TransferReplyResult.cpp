/*
 * The fallback of 0 in Integer is what turns a missing status into a failure.
 */
#include "protocol/TransferReplyResult.h"

#include "protocol/ReplyJson.h"

void TransferReplyResult::ParseInternalResult(const web::json::value& value)
{
    success_ = ReplyJson::Integer(ReplyJson::Object(value), "status") != 0;
}
