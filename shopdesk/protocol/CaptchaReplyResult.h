#pragma once

#include "IMsgResult.h"

// A new captcha from the platform's login server: where its picture is and the keywords that
// name it in the next request.
class CaptchaReplyResult : public IMsgResult
{
public:
    void ParseInternalResult(const web::json::value& value) override;

    wxString GetCaptchaImageUrl() const { return imageUrl_; }
    wxString GetCaptchaKeywords() const { return keywords_; }

private:
    wxString imageUrl_;
    wxString keywords_;
};
