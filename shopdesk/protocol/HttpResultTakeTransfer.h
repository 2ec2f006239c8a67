#pragma once

#include "protocol/TransferReplyResult.h"

// The answer to accepting or refusing a buyer a colleague offered.
class HttpResultTakeTransfer : public TransferReplyResult
{
};
