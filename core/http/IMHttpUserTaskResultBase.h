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

    // The platform writes the code as a text with one leading character before the number
    // ("x200"); throws when it is missing, not a text or not a number.
    static int ReadResponseCode(const web::json::object& reply);
    const wxString& GetErrorInfo() const { return errorInfo_; }

private:
    int responseCode_ = 0;
    wxString errorInfo_;
};
