#pragma once

#include "bus/UiModuleOf.h"

// What the main bar understands beyond the general commands.
enum MainBarCommand : int
{
    BAR_CMD_SHOW = 14,
    BAR_CMD_HIDE = 15,
    BAR_CMD_CHAT_CLOSED = 16,
    BAR_CMD_CHAT_OPENED = 17,
    BAR_CMD_SETTINGS_CLOSED = 18,
    BAR_CMD_ASK_QUIT = 19,
    BAR_CMD_MESSAGE_CENTRE_CLOSED = 20,
    BAR_CMD_MESSAGE_CENTRE_OPENED = 21,
    // Answered in place with an InScreenPayload.
    BAR_CMD_IS_IN_SCREEN = 22,
};

template <>
struct UiModuleOf<MainBarCommand>
{
    static constexpr UiModuleId id = UI_MAIN_BAR;
};
