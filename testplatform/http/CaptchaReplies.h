#pragma once

#include <string>

#include "CannedReply.h"
#include "HttpTestServer.h"
#include "RecordedRequest.h"

// The platform login server's captcha and phone verification, whole bodies without the IM
// envelope: a new captcha (picture address and keywords), the texted code (sent when the
// captcha text is given) and its check (the code `ConfirmCode` passes).
class CaptchaReplies
{
public:
    static constexpr const char* ConfirmCode = "123456";

    // `pictureUrl` is where the captcha picture is served.
    static void Install(HttpTestServer& korvexServer, const std::string& pictureUrl);

    static CannedReply NewCaptcha(const std::string& pictureUrl);
    static CannedReply SendCode(const RecordedRequest& request);
    static CannedReply CheckCode(const RecordedRequest& request);
};
