#pragma once

#include "TransferReplyResult.h"

// The answer to accepting or refusing a buyer a colleague offered.
class HttpResultTakeTransfer : public TransferReplyResult
{
};
