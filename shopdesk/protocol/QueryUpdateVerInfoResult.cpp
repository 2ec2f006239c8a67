/*
 * Copies six texts from the reply without interpreting them; a missing one is empty, so a reply
 * without "state" matches neither "1" nor "2".
 */
#include "protocol/QueryUpdateVerInfoResult.h"

#include "protocol/ReplyJson.h"

void QueryUpdateVerInfoResult::ParseInternalResult(const web::json::value& value)
{
    const web::json::object& reply = ReplyJson::Object(value);
    state_ = ReplyJson::Text(reply, "state");
    description_ = ReplyJson::Text(reply, "description");
    url_ = ReplyJson::Text(reply, "url");
    newUrl_ = ReplyJson::Text(reply, "newUrl");
    newDescription_ = ReplyJson::Text(reply, "newDescription");
    fileHash_ = ReplyJson::Text(reply, "fileHash");
}
