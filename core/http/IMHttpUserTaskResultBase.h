#pragma once

#include "HttpUserTaskResultBase.h"

// The result of an IM-server reply: the envelope "responsecode", "errorinfo" and, for the
// codes 200 to 299, "data".
class IMHttpUserTaskResultBase : public HttpUserTaskResultBase
{
public:
    // Throws when "responsecode" is missing or malformed, or a 2xx reply lacks "data".
    void ParseObject(const web::json::object& object) override;
    virtual void ParseData(const web::json::value& data) {}
    virtual void ParseReply(const web::json::object& reply) {}

    int GetResponseCode() const { return responseCode_; }
    const wxString& GetErrorInfo() const { return errorInfo_; }

private:
    int responseCode_ = 0;
    wxString errorInfo_;
};
