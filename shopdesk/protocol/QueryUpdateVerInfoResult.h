#pragma once

#include "IMsgResult.h"

// The version check's answer: whether an update is required ("2") or offered ("1"), and the
// package to fetch with its SHA-1 digest.
class QueryUpdateVerInfoResult : public IMsgResult
{
public:
    void ParseInternalResult(const web::json::value& value) override;

    wxString GetState() const { return state_; }
    wxString GetDescription() const { return description_; }
    wxString GetUrl() const { return url_; }
    wxString GetNewUrl() const { return newUrl_; }
    wxString GetNewDescription() const { return newDescription_; }
    wxString GetFileHash() const { return fileHash_; }

private:
    wxString state_;
    wxString description_;
    wxString url_;
    wxString newUrl_;
    wxString newDescription_;
    wxString fileHash_;
};
