#pragma once

#include "bus/UiModuleOf.h"

// What the login window understands beyond the general commands.
enum LoginCommand : int
{
    LOGIN_CMD_TO_FRONT = 23,
};

template <>
struct UiModuleOf<LoginCommand>
{
    static constexpr UiModuleId id = UI_LOGIN;
};
