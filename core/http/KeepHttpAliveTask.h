#pragma once

#include "HttpUserTaskBase.h"

// The keep-alive probe: a GET of "/check.json" at the IM server's root. Only the request
// itself matters; its reply is never parsed.
class KeepHttpAliveTask : public HttpUserTaskBase
{
public:
    void Run() override;

protected:
    std::unique_ptr<HttpUserTaskResultBase> CreateResult() override;
};
