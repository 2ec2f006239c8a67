#pragma once

#include "IMsgResult.h"
#include "ServiceServeInfo.h"

// How a buyer was last served. The server answers null for a buyer it has no record of:
// the record then stays not ok.
class ServiceGetServeInfoResult : public IMsgResult
{
public:
    explicit ServiceGetServeInfoResult(const wxString& servedJid);

    void ParseInternalResult(const web::json::value& value) override;

    ServiceServeInfo GetServeInfo() const { return info_; }

private:
    void ReadRecord(const web::json::object& record);

    ServiceServeInfo info_;
};
