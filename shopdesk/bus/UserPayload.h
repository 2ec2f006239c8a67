#pragma once

#include "bus/UiParam.h"
#include "bus/UiParamKey.h"

// The user a message is about: whose data changed, whose conversation to open, whose sent
// message or file answer it is.
struct UserPayload
{
    wxString jid;

    void WriteTo(UiParam& param) const { param.AddParam(UiParamKey::UserJid, jid); }
    static UserPayload ReadFrom(const UiParam& param) { return {param.GetParam(UiParamKey::UserJid)}; }
};
