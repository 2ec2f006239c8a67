#pragma once

#include "bus/UiParam.h"
#include "bus/UiParamKey.h"

// A protocol link's chat with a shop.
struct ShopLinkPayload
{
    wxString shopId;

    void WriteTo(UiParam& param) const { param.AddParam(UiParamKey::LinkShopId, shopId); }
    static ShopLinkPayload ReadFrom(const UiParam& param) { return {param.GetParam(UiParamKey::LinkShopId)}; }
};
