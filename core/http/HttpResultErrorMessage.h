#pragma once

#include "IMsgResult.h"

// The reply to a reported XMPP error: the envelope alone says whether it was taken.
class HttpResultErrorMessage : public IMsgResult
{
public:
    void ParseInternalResult(const web::json::value& value) override {}
};
