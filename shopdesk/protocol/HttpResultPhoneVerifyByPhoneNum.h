#pragma once

#include "PhoneVerifyReplyResult.h"

// The answer to the confirmation code the user typed.
class HttpResultPhoneVerifyByPhoneNum : public PhoneVerifyReplyResult
{
};
