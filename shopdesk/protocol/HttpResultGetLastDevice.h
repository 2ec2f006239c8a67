#pragma once

#include "protocol/TextReplyResult.h"

// The device a user last logged in from.
class HttpResultGetLastDevice : public TextReplyResult
{
public:
    wxString GetDevice() const { return GetText(); }
};
