#include "protocol/HttpResultServeRelation.h"

#include "protocol/ReplyJson.h"

void HttpResultServeRelation::ParseInternalResult(const web::json::value& value)
{
    // The server writes the flag as a text; only its exact spelling counts.
    serving_ = ReplyJson::Text(ReplyJson::Object(value), "results") == "true";
}
