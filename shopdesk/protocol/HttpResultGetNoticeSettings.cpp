/*
 * Collects the notice switches from "noticeSettings", which must be present as an array.
 */
#include "protocol/HttpResultGetNoticeSettings.h"

#include "protocol/ReplyJson.h"

void HttpResultGetNoticeSettings::ParseInternalResult(const web::json::value& value)
{
    for (const web::json::value& element : ReplyJson::Array(ReplyJson::Object(value), "noticeSettings"))
    {
        const web::json::object& entry = ReplyJson::Element(element);
        // A missing "noticeResult" reads as empty text and so leaves the switch off.
        settings_.push_back(NoticeSetting{ReplyJson::Text(entry, "noticeDesc"), ReplyJson::Text(entry, "noticeId"),
                                          ReplyJson::Text(entry, "noticeResult") == "1"});
    }
}
