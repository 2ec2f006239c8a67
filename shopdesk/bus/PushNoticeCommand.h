#pragma once

#include "bus/UiModuleOf.h"

// What the push notices understand beyond the general commands.
enum PushNoticeCommand : int
{
    // Shows the local tip for one unread notice.
    PUSH_CMD_LOCAL_TIP_FOR_ONE = 57,
};

template <>
struct UiModuleOf<PushNoticeCommand>
{
    static constexpr UiModuleId id = UI_PUSH_NOTICES;
};
