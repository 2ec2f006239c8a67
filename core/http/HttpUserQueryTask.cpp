/*
 * Asks the IM server for user details with a GET request whose path and parameter name depend on
 * the number of jids. Run sets the server, builds the address and starts the request; CreateResult
 * later makes the result object that reads the reply. Both look at the size of userJids_, so the
 * list must not change between Run and End.
 */
#include "HttpUserQueryTask.h"

#include <cpprest/uri_builder.h>

#include "ClientConfig.h"
#include "CurrentUserTokens.h"
#include "HttpUserQueryTaskResult.h"

HttpUserQueryTask::HttpUserQueryTask(std::vector<wxString> userJids)
    : userJids_(std::move(userJids))
{
}

HttpUserQueryTask::~HttpUserQueryTask() = default;

void HttpUserQueryTask::Run()
{
    try
    {
        // Must come before Request, which creates the HTTP client from the server set here.
        SetServer(ClientConfig::Instance()->GetIMHttpServer().GetFullServer());
        Request(web::http::methods::GET, BuildAddress());
    }
    catch (const std::exception&)
    {
        // Stores the failure in the task, so that End reports it as an ExceptionTaskResult instead
        // of Run throwing.
        FailBeforeRequest(std::current_exception());
    }
}

wxString HttpUserQueryTask::BuildAddress() const
{
    const wxString basePath = ClientConfig::Instance()->GetIMHttpServer().GetBasePath();
    const bool single = userJids_.size() == 1;
    web::uri_builder builder(web::uri((basePath + (single ? "im/user/userInfo" : "im/user/batchUserInfo")).utf8_string()));
    if (single)
        builder.append_query("userjid", userJids_.front().utf8_string());
    else
        builder.append_query("userjids", JoinedJids().utf8_string());
    const wxString token = CurrentUserTokens::GetIMToken();
    if (!token.empty())
        builder.append_query("im_token", token.utf8_string());
    builder.append_query("api-version=2");
    return wxString::FromUTF8(builder.to_string());
}

wxString HttpUserQueryTask::JoinedJids() const
{
    wxString joined;
    for (size_t i = 0; i < userJids_.size(); ++i)
        joined << (i == 0 ? "" : ",") << userJids_[i];
    return joined;
}

std::unique_ptr<HttpUserTaskResultBase> HttpUserQueryTask::CreateResult()
{
    return std::make_unique<HttpUserQueryTaskResult>(userJids_.size() >= 2);
}
