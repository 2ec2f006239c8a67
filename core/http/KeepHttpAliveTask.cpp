#include "KeepHttpAliveTask.h"

#include "ClientConfig.h"
#include "KeepHttpAliveTaskResult.h"

KeepHttpAliveTask::~KeepHttpAliveTask() = default;

void KeepHttpAliveTask::Run()
{
    try
    {
        SetServer(ClientConfig::Instance()->GetIMHttpServer().GetFullServer());
        // At the root: the probe does not use the API's base path.
        Request(web::http::methods::GET, "/check.json", wxString(), "application/x-www-form-urlencoded");
    }
    catch (const std::exception&)
    {
        FailBeforeRequest(std::current_exception());
    }
}

std::unique_ptr<HttpUserTaskResultBase> KeepHttpAliveTask::CreateResult()
{
    return std::make_unique<KeepHttpAliveTaskResult>();
}
