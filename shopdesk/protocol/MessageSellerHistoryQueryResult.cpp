/*
 * Reads "results" in array order with ReadDiff, the variant for replies with sequence ids and
 * millisecond times; an absent array throws.
 */
#include "protocol/MessageSellerHistoryQueryResult.h"

#include "protocol/HistoryMessageReader.h"
#include "protocol/ReplyJson.h"

void MessageSellerHistoryQueryResult::ParseInternalResult(const web::json::value& value)
{
    const HistoryMessageReader reader = HistoryMessageReader::ForCurrentUser();
    for (const web::json::value& element : ReplyJson::Array(ReplyJson::Object(value), "results"))
        messages_.push_back(reader.ReadDiff(ReplyJson::Element(element)));
}
