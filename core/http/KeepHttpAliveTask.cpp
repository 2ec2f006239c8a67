/*
 * Sends a GET without a body to the IM server; the path is used as it stands, without the
 * configured base path.
 */
#include "KeepHttpAliveTask.h"

#include "ClientConfig.h"
#include "KeepHttpAliveTaskResult.h"

void KeepHttpAliveTask::Run()
{
    SetServer(ClientConfig::Instance()->GetIMHttpServer().GetFullServer());
    Request(web::http::methods::GET, "/check.json", wxString(), "application/x-www-form-urlencoded");
}

std::unique_ptr<HttpUserTaskResultBase> KeepHttpAliveTask::CreateResult()
{
    return std::make_unique<KeepHttpAliveTaskResult>();
}
