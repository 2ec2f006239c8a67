/*
 * Fills the two counters from two places: a missing total reads as 0, while the page count is the
 * value itself.
 */
#include "protocol/HistoryPageCountResult.h"

#include "ReadJsonField.h"
#include "protocol/ReplyJson.h"

void HistoryPageCountResult::ParseInternalObject(const web::json::object& object)
{
    total_ = ReplyJson::Integer(object, "total");
}

void HistoryPageCountResult::ParseInternalResult(const web::json::value& value)
{
    pageCount_ = ReadJsonInteger(value);
}
