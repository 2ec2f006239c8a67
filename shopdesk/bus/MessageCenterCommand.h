#pragma once

#include "bus/UiModuleOf.h"

// What the message centre understands beyond the general commands.
enum MessageCenterCommand : int
{
    MESSAGE_CENTRE_CMD_SHOW = 58,
};

template <>
struct UiModuleOf<MessageCenterCommand>
{
    static constexpr UiModuleId id = UI_MESSAGE_CENTER;
};
