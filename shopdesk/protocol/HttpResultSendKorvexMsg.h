#pragma once

#include "protocol/BooleanReplyResult.h"

// The answer to a message sent to a platform account.
class HttpResultSendKorvexMsg : public BooleanReplyResult
{
};
