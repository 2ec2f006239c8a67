#pragma once

#include "IMsgResult.h"

// The answer to a step of a transfer of a buyer between colleagues. Any status but 0 is a
// success; a reply without one is a failure.
class TransferReplyResult : public IMsgResult
{
public:
    void ParseInternalResult(const web::json::value& value) override;

    bool IsSuccess() const { return success_; }

private:
    bool success_ = false;
};
