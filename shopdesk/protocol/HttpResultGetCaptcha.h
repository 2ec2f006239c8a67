#pragma once

#include "CaptchaReplyResult.h"

// The captcha the phone verification asks for.
class HttpResultGetCaptcha : public CaptchaReplyResult
{
};
