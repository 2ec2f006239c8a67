#pragma once

#include "bus/UiModuleOf.h"

// What the quick start understands beyond the general commands: the chat links of a protocol
// link.
enum QuickStartCommand : int
{
    // A BuyerLinkPayload: chat with a buyer of the platform.
    QUICK_START_CMD_BUYER_LINK = 55,
    // A ShopLinkPayload: chat with a shop.
    QUICK_START_CMD_SHOP_LINK = 56,
};

template <>
struct UiModuleOf<QuickStartCommand>
{
    static constexpr UiModuleId id = UI_QUICK_START;
};
