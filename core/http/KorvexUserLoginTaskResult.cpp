/*
 * Reads the status and phone of every reply, but the refusal details only for status 0.
 */
#include "KorvexUserLoginTaskResult.h"

#include "HttpResultPhoneLogin.h"
#include "ReadJsonField.h"

void KorvexUserLoginTaskResult::ParseObject(const web::json::object& object)
{
    ReadJsonField(object, "status", status_);
    ReadJsonField(object, "verification_phone", verificationPhone_);
    // Zero is also the initial value, so a reply without a "status" is read as a refusal.
    if (status_ != 0)
        return;
    web::json::value error;
    if (ReadJsonField(object, "error_result", error))
        ParseErrorResult(error.as_object());
    ReadJsonField(object, "login_need_captcha", loginNeedCaptcha_);
}

void KorvexUserLoginTaskResult::ParseErrorResult(const web::json::object& error)
{
    wxString key;
    // Without a "key" the error key stays 0, while the other details are still read.
    if (ReadJsonField(error, "key", key))
        errorKey_ = HttpResultPhoneLogin::ErrorKeyOf(key);
    ReadJsonField(error, "message", message_);
    ReadJsonField(error, "residue_retry_count", residueRetryCount_);
    ReadJsonField(error, "captcha_url", captchaUrl_);
    ReadJsonField(error, "captcha_keywords", captchaKeywords_);
}
