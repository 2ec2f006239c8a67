#pragma once

#include "IMsgResult.h"

// The answer to ending the service of a buyer: whether the server did it.
class HttpResultServeRelation : public IMsgResult
{
public:
    void ParseInternalResult(const web::json::value& value) override;

    bool IsServing() const { return serving_; }

private:
    bool serving_ = false;
};
