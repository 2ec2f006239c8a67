#pragma once

#include "protocol/TransferReplyResult.h"

// The answer to offering a buyer to a colleague.
class HttpResultRegisterTransfer : public TransferReplyResult
{
};
