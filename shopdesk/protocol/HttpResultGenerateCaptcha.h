#pragma once

#include "CaptchaReplyResult.h"

// The captcha the login window asks for.
class HttpResultGenerateCaptcha : public CaptchaReplyResult
{
};
