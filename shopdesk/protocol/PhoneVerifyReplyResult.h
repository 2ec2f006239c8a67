#pragma once

#include "IMsgResult.h"

// The login server's answer to a step of the phone verification: its status and error text.
class PhoneVerifyReplyResult : public IMsgResult
{
public:
    void ParseInternalResult(const web::json::value& value) override;

    int GetStatus() const { return status_; }
    wxString GetError() const { return error_; }

private:
    int status_ = 0;
    wxString error_;
};
