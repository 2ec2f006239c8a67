/*
 * Stores the status and error leniently: a missing status reads as 0, a missing error as empty.
 */
#include "protocol/PhoneVerifyReplyResult.h"

#include "protocol/ReplyJson.h"

void PhoneVerifyReplyResult::ParseInternalResult(const web::json::value& value)
{
    const web::json::object& reply = ReplyJson::Object(value);
    status_ = ReplyJson::Integer(reply, "status");
    error_ = ReplyJson::Text(reply, "error");
}
