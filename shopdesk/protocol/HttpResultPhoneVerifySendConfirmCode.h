#pragma once

#include "protocol/PhoneVerifyReplyResult.h"

// The answer to the request that texts a confirmation code to the bound phone.
class HttpResultPhoneVerifySendConfirmCode : public PhoneVerifyReplyResult
{
};
