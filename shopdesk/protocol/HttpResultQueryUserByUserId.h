#pragma once

#include "IMsgResult.h"

// The buyer's JID for a platform user id.
class HttpResultQueryUserByUserId : public IMsgResult
{
public:
    void ParseInternalResult(const web::json::value& value) override;

    wxString GetUserJid() const { return userJid_; }

private:
    wxString userJid_;
};
