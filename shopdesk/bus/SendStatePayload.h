#pragma once

#include "bus/UiParam.h"
#include "bus/UiParamFlag.h"
#include "bus/UiParamKey.h"

// Whether an own message reached the server, for the conversation of its buyer.
struct SendStatePayload
{
    wxString jid;
    wxString messageUid;
    bool sent = false;

    void WriteTo(UiParam& param) const
    {
        param.AddParam(UiParamKey::SendState, UiParamFlag(sent));
        param.AddParam(UiParamKey::MessageUid, messageUid);
        param.AddParam(UiParamKey::PeerJid, jid);
    }
    static SendStatePayload ReadFrom(const UiParam& param)
    {
        return {param.GetParam(UiParamKey::PeerJid), param.GetParam(UiParamKey::MessageUid),
                param.GetParam(UiParamKey::SendState) == "1"};
    }
};
