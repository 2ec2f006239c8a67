/*
 * Turns each element of "replymsgs" into a keyword and reply pair; a missing text gives an empty
 * string, a missing array throws.
 */
#include "protocol/HttpResultGetKeyWordReply.h"

#include "protocol/ReplyJson.h"

void HttpResultGetKeyWordReply::ParseInternalResult(const web::json::value& value)
{
    for (const web::json::value& element : ReplyJson::Array(ReplyJson::Object(value), "replymsgs"))
    {
        const web::json::object& entry = ReplyJson::Element(element);
        replies_.push_back(KeyWordReply{ReplyJson::Text(entry, "msg_key"), ReplyJson::Text(entry, "msg_value")});
    }
}
