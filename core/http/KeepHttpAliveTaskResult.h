#pragma once

#include "HttpUserTaskResultBase.h"

// The keep-alive probe's result: the reply body is never read.
class KeepHttpAliveTaskResult : public HttpUserTaskResultBase
{
public:
    void ParseValue(const web::json::value&) override {}
};
