#pragma once

#include "IMsgResult.h"

// A reply whose envelope is the whole answer: the handler reads only the parsed flag and the
// error text, whatever "data" holds.
class EnvelopeOnlyResult : public IMsgResult
{
public:
    void ParseInternalResult(const web::json::value&) override {}
};
