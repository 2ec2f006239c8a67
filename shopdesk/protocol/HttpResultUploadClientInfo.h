#pragma once

#include "IMsgResult.h"

// The answer to the report of the client's machine and version.
class HttpResultUploadClientInfo : public IMsgResult
{
public:
    void ParseInternalResult(const web::json::value& value) override;

    wxString GetResult() const { return result_; }

private:
    wxString result_;
};
