#pragma once

#include <vector>

#include "IMsgResult.h"
#include "protocol/KeyWordReply.h"

// The user's keyword replies in the server's order.
class HttpResultGetKeyWordReply : public IMsgResult
{
public:
    void ParseInternalResult(const web::json::value& value) override;

    std::vector<KeyWordReply> GetReplyMsgs() const { return replies_; }

private:
    std::vector<KeyWordReply> replies_;
};
