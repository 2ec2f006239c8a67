#pragma once

#include <vector>

#include "IMsgResult.h"
#include "protocol/NoticeSetting.h"

// The user's notice switches in the server's order.
class HttpResultGetNoticeSettings : public IMsgResult
{
public:
    void ParseInternalResult(const web::json::value& value) override;

    std::vector<NoticeSetting> GetNoticeSettings() const { return settings_; }

private:
    std::vector<NoticeSetting> settings_;
};
