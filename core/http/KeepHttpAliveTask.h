#pragma once

#include "HttpUserTaskBase.h"

// The probe that keeps the IM server's HTTP session warm: a GET of "/check.json" at the
// server root. Only the HTTP outcome matters.
class KeepHttpAliveTask : public HttpUserTaskBase
{
public:
    ~KeepHttpAliveTask() override;

    void Run() override;

protected:
    std::unique_ptr<HttpUserTaskResultBase> CreateResult() override;
};
