#pragma once

#include <vector>

#include "IMsgResult.h"
#include "protocol/ShuntInfo.h"

// Whether new buyers are distributed among the team, and each colleague's share.
class HttpResultGetShuntInfo : public IMsgResult
{
public:
    void ParseInternalResult(const web::json::value& value) override;

    bool GetStatus() const { return status_; }
    std::vector<ShuntInfo> GetShuntInfos() const { return accounts_; }

private:
    static ShuntInfo ReadAccount(const web::json::object& entry);

    bool status_ = false;
    std::vector<ShuntInfo> accounts_;
};
