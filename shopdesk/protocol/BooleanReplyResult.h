#pragma once

#include "IMsgResult.h"

// A reply whose "data" is a JSON boolean; anything else is a malformed reply.
class BooleanReplyResult : public IMsgResult
{
public:
    void ParseInternalResult(const web::json::value& value) override { success_ = value.as_bool(); }

    bool IsSuccess() const { return success_; }

private:
    bool success_ = false;
};
