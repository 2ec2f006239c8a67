/*
 * Decodes the JSON string as UTF-8 by its explicit size, so an embedded NUL does not end it early.
 */
#include "protocol/TextReplyResult.h"

void TextReplyResult::ParseInternalResult(const web::json::value& value)
{
    const utility::string_t& text = value.as_string();
    text_ = wxString::FromUTF8(text.c_str(), text.size());
}
