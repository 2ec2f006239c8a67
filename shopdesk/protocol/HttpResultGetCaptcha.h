#pragma once

#include "protocol/CaptchaReplyResult.h"

// The captcha the phone verification asks for.
class HttpResultGetCaptcha : public CaptchaReplyResult
{
};
