#pragma once

#include "protocol/PhoneVerifyReplyResult.h"

// The answer to the confirmation code the user typed.
class HttpResultPhoneVerifyByPhoneNum : public PhoneVerifyReplyResult
{
};
