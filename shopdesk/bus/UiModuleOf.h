#pragma once

#include "bus/UiModuleId.h"

// The module that receives a vocabulary of commands. Only the command enum of a module names
// one, so a command no module handles cannot be sent.
template <typename Command>
struct UiModuleOf;
