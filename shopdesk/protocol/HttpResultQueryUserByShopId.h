#pragma once

#include "protocol/TextReplyResult.h"

// The JID the platform's allocation chose to serve a shop's buyers.
class HttpResultQueryUserByShopId : public TextReplyResult
{
public:
    wxString GetUserJid() const { return GetText(); }
};
