/*
 * Runs the platform login in three steps that share the caller's account: Run builds and sends the
 * request, AddHeaders puts the stored cookie on it, and End stores the reply's cookie back. A
 * later login with the same account therefore sends what the previous one received.
 */
#include "KorvexUserLoginTask.h"

#include "ClientConfig.h"
#include "KorvexUserLoginFactory.h"
#include "KorvexUserLoginTaskResult.h"

namespace
{
const char* const KorvexUserLoginTaskFormContentType = "application/x-www-form-urlencoded";
}

KorvexUserLoginTask::KorvexUserLoginTask(LoginUserInfo* account, bool useProxy)
    : account_(account)
    , useProxy_(useProxy)
{
}

void KorvexUserLoginTask::Run()
{
    try
    {
        const auto factory = KorvexUserLoginFactory::Create(account_->GetType(), useProxy_);
        const ClientConfig& config = *ClientConfig::Instance();
        // Must follow the same flag as the factory, whose path fits only the server chosen here.
        SetServer(useProxy_ ? config.GetIMHttpServer().GetFullServer() : config.GetKorvexHttpServer().GetFullServer());
        Request(web::http::method(wxString(factory->GetMethod()).utf8_string()),
                factory->BuildPathQueryFragment(*account_), factory->BuildBody(*account_), KorvexUserLoginTaskFormContentType);
    }
    catch (const std::exception&)
    {
        // A failure while the request is built is handed on as the task's outcome instead of
        // leaving Run.
        FailBeforeRequest(std::current_exception());
    }
}

std::unique_ptr<UserTaskResultBase> KorvexUserLoginTask::End()
{
    std::unique_ptr<UserTaskResultBase> result = HttpUserTaskBase::End();
    // The cast gives null for a missing result or one of another kind, and the account then keeps
    // its old cookie.
    if (const auto* reply = dynamic_cast<const HttpUserTaskResultBase*>(result.get()))
        account_->SetCookie(reply->GetCookie());
    return result;
}

std::unique_ptr<HttpUserTaskResultBase> KorvexUserLoginTask::CreateResult()
{
    return std::make_unique<KorvexUserLoginTaskResult>();
}

pplx::task<web::http::http_response> KorvexUserLoginTask::AddHeaders(
    web::http::http_request request, std::shared_ptr<web::http::http_pipeline_stage> next)
{
    if (!account_->GetCookie().empty())
        request.headers().add("Cookie", account_->GetCookie().utf8_string());
    return HttpUserTaskBase::AddHeaders(std::move(request), std::move(next));
}
