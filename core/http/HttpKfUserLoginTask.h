#pragma once

#include "HttpUserTaskBase.h"

// The IM server's login of a service-staff account ("im/thrift/loginKfUser", with name and
// password) or, without them, the seller login of the given account type.
class HttpKfUserLoginTask : public HttpUserTaskBase
{
public:
    HttpKfUserLoginTask(int type, const wxString& accountName, const wxString& password);

    void Run() override;

    void SetCookie(const wxString& cookie) { cookie_ = cookie; }
    wxString GetCookie() const { return cookie_; }

protected:
    std::unique_ptr<HttpUserTaskResultBase> CreateResult() override;
    pplx::task<web::http::http_response> AddHeaders(
        web::http::http_request request, std::shared_ptr<web::http::http_pipeline_stage> next) override;

private:
    wxString SellerLoginPath() const;
    wxString StaffLoginPath() const;
    wxString StaffLoginBody() const;

    int type_;
    wxString cookie_;
    wxString accountName_;
    wxString password_;
};
