#pragma once

#include "HttpUserTaskResultBase.h"

// The platform login's reply, read as the phone login reads it: status, bound phone and,
// when refused, why and whether a captcha is needed.
class KorvexUserLoginTaskResult : public HttpUserTaskResultBase
{
public:
    void ParseObject(const web::json::object& object) override;

    int GetStatus() const { return status_; }
    // 1 no such seller, 2 failed, 3 captcha failed, 4 locked, 0 anything else.
    int GetErrorKey() const { return errorKey_; }
    wxString GetMessage() const { return message_; }
    wxString GetCaptchaUrl() const { return captchaUrl_; }
    wxString GetVerificationPhone() const { return verificationPhone_; }
    wxString GetCaptchaKeywords() const { return captchaKeywords_; }
    int GetResidueRetryCount() const { return residueRetryCount_; }
    bool GetLoginNeedCaptcha() const { return loginNeedCaptcha_; }

private:
    void ParseErrorResult(const web::json::object& error);

    int status_ = 0;
    int errorKey_ = 0;
    wxString message_;
    wxString captchaUrl_;
    wxString verificationPhone_;
    wxString captchaKeywords_;
    int residueRetryCount_ = 0;
    bool loginNeedCaptcha_ = false;
};
