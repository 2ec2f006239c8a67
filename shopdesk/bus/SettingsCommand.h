#pragma once

#include "bus/UiModuleOf.h"

// What the settings window understands beyond the general commands and a phrase host's.
enum SettingsCommand : int
{
    SETTINGS_CMD_SHOW = 52,
};

template <>
struct UiModuleOf<SettingsCommand>
{
    static constexpr UiModuleId id = UI_SETTINGS;
};
