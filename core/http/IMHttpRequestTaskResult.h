#pragma once

#include "IMHttpUserTaskResultBase.h"

class IMsgResult;

// The result of an IM API reply: the envelope stays here, the reply object and its "data"
// go to the reply parser.
class IMHttpRequestTaskResult : public IMHttpUserTaskResultBase
{
public:
    // The parser stays the message's.
    explicit IMHttpRequestTaskResult(IMsgResult* parser) : parser_(parser) {}

    void ParseData(const web::json::value& data) override;
    void ParseReply(const web::json::object& reply) override;

private:
    IMsgResult* parser_;
};
