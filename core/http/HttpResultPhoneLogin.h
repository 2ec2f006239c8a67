#pragma once

#include "IMsgResult.h"

// The platform's phone login reply (the whole reply). Status 0 means refused; then the
// error result says why and whether a captcha is needed.
class HttpResultPhoneLogin : public IMsgResult
{
public:
    enum ErrorKey
    {
        ERROR_OTHER = 0,
        ERROR_SELLER_NOT_EXIST = 1,
        ERROR_FAILED = 2,
        ERROR_CAPTCHA_FAILED = 3,
        ERROR_LOCKED = 4,
    };

    void ParseInternalResult(const web::json::value& value) override;

    int GetStatus() const { return status_; }
    int GetErrorKey() const { return errorKey_; }
    wxString GetMessage() const { return message_; }
    int GetResidueRetryCount() const { return residueRetryCount_; }
    wxString GetCaptchaUrl() const { return captchaUrl_; }
    bool GetNeedCaptcha() const { return needCaptcha_; }
    wxString GetVerificationPhone() const { return verificationPhone_; }
    wxString GetCaptchaKeywords() const { return captchaKeywords_; }

    // The ErrorKey of the reply's "key" text.
    static int ErrorKeyOf(const wxString& key);

private:
    void ParseErrorResult(const web::json::object& error);

    int status_ = 0;
    int errorKey_ = ERROR_OTHER;
    wxString message_;
    int residueRetryCount_ = 0;
    wxString captchaUrl_;
    bool needCaptcha_ = false;
    wxString verificationPhone_;
    wxString captchaKeywords_;
};
