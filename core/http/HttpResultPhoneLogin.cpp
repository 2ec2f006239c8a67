/*
 * Reads a phone login reply in two stages: the status and the verification phone are looked up in
 * every reply, the error details and the captcha flag only while status_ is 0.
 */
#include "HttpResultPhoneLogin.h"

#include <wx/debug.h>

#include "ReadJsonField.h"

void HttpResultPhoneLogin::ParseInternalResult(const web::json::value& value)
{
    const web::json::object& reply = value.as_object();
    const auto status = reply.find("status");
    // A reply without a status counts as refused.
    wxASSERT_MSG(status != reply.end(), "iter != end(jsonObject)");
    if (status != reply.end())
        status_ = ReadJsonInteger(status->second);
    Parse(reply, "verification_phone", verificationPhone_);
    if (status_ != 0)
        return;
    web::json::value error;
    if (Parse(reply, "error_result", error))
        ParseErrorResult(error.as_object());
    // Looked up in the reply itself, not in "error_result", so it is read even when there is no
    // error object.
    Parse(reply, "login_need_captcha", needCaptcha_);
}

void HttpResultPhoneLogin::ParseErrorResult(const web::json::object& error)
{
    wxString key;
    if (Parse(error, "key", key))
        errorKey_ = ErrorKeyOf(key);
    Parse(error, "message", message_);
    Parse(error, "residue_retry_count", residueRetryCount_);
    Parse(error, "captcha_url", captchaUrl_);
    Parse(error, "captcha_keywords", captchaKeywords_);
}

// Matches the exact text, letter case included: "locked" gives 4, while "Locked" or an unlisted
// key gives 0, which is also the initial value of errorKey_.
int HttpResultPhoneLogin::ErrorKeyOf(const wxString& key)
{
    if (key == "seller_not_exist")
        return ERROR_SELLER_NOT_EXIST;
    if (key == "failed")
        return ERROR_FAILED;
    if (key == "captcha_failed")
        return ERROR_CAPTCHA_FAILED;
    if (key == "locked")
        return ERROR_LOCKED;
    return ERROR_OTHER;
}
