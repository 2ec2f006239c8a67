/*
 * Appends one message per element of "results", in array order; an absent array or a non-object
 * element throws instead of giving an empty page.
 */
#include "protocol/HistoryPageResult.h"

#include "protocol/HistoryMessageReader.h"
#include "protocol/ReplyJson.h"

void HistoryPageResult::ParseInternalResult(const web::json::value& value)
{
    const HistoryMessageReader reader = HistoryMessageReader::ForCurrentUser();
    for (const web::json::value& element : ReplyJson::Array(ReplyJson::Object(value), "results"))
        messages_.push_back(reader.ReadHistory(ReplyJson::Element(element)));
}
