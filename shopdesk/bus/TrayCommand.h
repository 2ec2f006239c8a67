#pragma once

#include "bus/UiModuleOf.h"

// What the tray icon understands beyond the general commands.
enum TrayCommand : int
{
    TRAY_CMD_START_BLINKING = 53,
    TRAY_CMD_STOP_BLINKING = 54,
};

template <>
struct UiModuleOf<TrayCommand>
{
    static constexpr UiModuleId id = UI_TRAY_ICON;
};
