/*
 * Asks the IM server for recent contacts with one GET request. Run sets the server first and then
 * requests the path and query that BuildAddress assembles from the configuration, the current user
 * and the constructor's values. CreateResult supplies the object that reads the reply.
 */
#include "HttpRecentContactsQueryTask.h"

#include <cpprest/uri_builder.h>

#include "ClientConfig.h"
#include "CurrentUserTokens.h"
#include "HttpRecentContactsQueryTaskResult.h"
#include "UserManager.h"

HttpRecentContactsQueryTask::HttpRecentContactsQueryTask(int beforeDays, const wxString& latestUpdateTime)
    : beforeDays_(beforeDays)
    , latestUpdateTime_(latestUpdateTime)
{
}

HttpRecentContactsQueryTask::~HttpRecentContactsQueryTask() = default;

void HttpRecentContactsQueryTask::Run()
{
    try
    {
        SetServer(ClientConfig::Instance()->GetIMHttpServer().GetFullServer());
        Request(web::http::methods::GET, BuildAddress());
    }
    catch (const std::exception&)
    {
        // Building the address can throw, for instance on a path the URI parser refuses.
        // current_exception keeps the exception's real type for the failure handling.
        FailBeforeRequest(std::current_exception());
    }
}

wxString HttpRecentContactsQueryTask::BuildAddress() const
{
    const wxString basePath = ClientConfig::Instance()->GetIMHttpServer().GetBasePath();
    const auto user = UserManager::Instance()->GetCurrentUser();
    web::uri_builder builder(web::uri((basePath + "im/recentContacts").utf8_string()));
    // Without a current user the parameter is still sent, with an empty value; the token below is
    // left out instead.
    builder.append_query("userjid", (user ? user->GetUserJid() : wxString()).utf8_string());
    const wxString token = CurrentUserTokens::GetIMToken();
    if (!token.empty())
        builder.append_query("im_token", token.utf8_string());
    builder.append_query("api-version=2");
    builder.append_query("beforeDays", std::to_string(beforeDays_));
    builder.append_query("latestUpdateTime", latestUpdateTime_.utf8_string());
    return wxString::FromUTF8(builder.to_string());
}

std::unique_ptr<HttpUserTaskResultBase> HttpRecentContactsQueryTask::CreateResult()
{
    return std::make_unique<HttpRecentContactsQueryTaskResult>();
}
