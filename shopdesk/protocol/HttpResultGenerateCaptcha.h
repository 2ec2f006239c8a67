#pragma once

#include "protocol/CaptchaReplyResult.h"

// The captcha the login window asks for.
class HttpResultGenerateCaptcha : public CaptchaReplyResult
{
};
