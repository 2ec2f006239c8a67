#pragma once

#include "bus/UiParam.h"
#include "bus/UiParamKey.h"

// A protocol link's chat with a buyer of the platform.
struct BuyerLinkPayload
{
    wxString userId;
    wxString sellerId;

    void WriteTo(UiParam& param) const
    {
        param.AddParam(UiParamKey::LinkUserId, userId);
        param.AddParam(UiParamKey::LinkSellerId, sellerId);
    }
    static BuyerLinkPayload ReadFrom(const UiParam& param)
    {
        return {param.GetParam(UiParamKey::LinkUserId), param.GetParam(UiParamKey::LinkSellerId)};
    }
};
