/*
 * Passes the reply object and its data to the message's parser, or ignores both when the parser is
 * null.
 */
#include "IMHttpRequestTaskResult.h"

#include "IMsgResult.h"

void IMHttpRequestTaskResult::ParseData(const web::json::value& data)
{
    if (parser_ != nullptr)
        parser_->ParseInternal(data);
}

void IMHttpRequestTaskResult::ParseReply(const web::json::object& reply)
{
    if (parser_ != nullptr)
        parser_->ParseInternalObject(reply);
}
