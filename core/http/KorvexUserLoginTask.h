#pragma once

#include "HttpUserTaskBase.h"
#include "LoginUserInfo.h"

// The platform login of an account as a task: the request of the account's kind (see
// KorvexUserLoginFactory), sent with the account's cookie. When a reply arrives the account
// takes the cookie it sets.
class KorvexUserLoginTask : public HttpUserTaskBase
{
public:
    // The account stays the caller's and must outlive the task.
    KorvexUserLoginTask(LoginUserInfo* account, bool useProxy);

    void Run() override;
    std::unique_ptr<UserTaskResultBase> End() override;

protected:
    std::unique_ptr<HttpUserTaskResultBase> CreateResult() override;
    pplx::task<web::http::http_response> AddHeaders(
        web::http::http_request request, std::shared_ptr<web::http::http_pipeline_stage> next) override;

private:
    LoginUserInfo* account_;
    bool useProxy_;
};
