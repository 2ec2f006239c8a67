#pragma once

#include "HttpUserTaskResultBase.h"

// The keep-alive reply: whatever the body holds is ignored.
class KeepHttpAliveTaskResult : public HttpUserTaskResultBase
{
public:
    void ParseValue(const web::json::value&) override {}
};
