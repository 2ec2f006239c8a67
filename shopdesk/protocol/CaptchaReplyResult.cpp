/*
 * Takes both captcha fields from one JSON object through ReplyJson and keeps them for the getters.
 */
#include "protocol/CaptchaReplyResult.h"

#include "protocol/ReplyJson.h"

void CaptchaReplyResult::ParseInternalResult(const web::json::value& value)
{
    const web::json::object& reply = ReplyJson::Object(value);
    imageUrl_ = ReplyJson::Text(reply, "captcha_image_url");
    keywords_ = ReplyJson::Text(reply, "captcha_keywords");
}
