#pragma once

#include <vector>

#include "IMsgResult.h"

// The XMPP server addresses and how often to retry them.
class HttpResultGetServerIps : public IMsgResult
{
public:
    void ParseInternalResult(const web::json::value& value) override;

    std::vector<wxString> GetIps() const { return ips_; }
    int GetRetryTimes() const { return retryTimes_; }

private:
    std::vector<wxString> ips_;
    int retryTimes_ = 0;
};
