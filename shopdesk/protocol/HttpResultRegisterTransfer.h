#pragma once

#include "TransferReplyResult.h"

// The answer to offering a buyer to a colleague.
class HttpResultRegisterTransfer : public TransferReplyResult
{
};
