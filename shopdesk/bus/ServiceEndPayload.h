#pragma once

#include "bus/UiParam.h"
#include "bus/UiParamKey.h"
#include "bus/UserPayload.h"

// The server's answer to an end of service, for the conversation of its buyer. The ended mark
// is present only when the service ended; its text is the key itself.
struct ServiceEndPayload
{
    wxString jid;
    bool ended = false;

    void WriteTo(UiParam& param) const
    {
        UserPayload{jid}.WriteTo(param);
        if (ended)
            param.AddParam(UiParamKey::ServiceEnded, UiParamKey::ServiceEnded);
    }
    static ServiceEndPayload ReadFrom(const UiParam& param)
    {
        return {UserPayload::ReadFrom(param).jid, !param.GetParam(UiParamKey::ServiceEnded).empty()};
    }
};
