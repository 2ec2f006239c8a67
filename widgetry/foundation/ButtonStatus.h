#pragma once

#include <array>

// The state of a drawn button; passed across the library's interface as an int.
enum BUTTON_STATUS
{
    BUTTON_STATUS_NORMAL = 0,
    BUTTON_STATUS_HOVER = 1,
    // Also a selected button.
    BUTTON_STATUS_PRESSED = 2,
    BUTTON_STATUS_DISABLED = 3,
    // The initial state: no state bitmap is drawn.
    BUTTON_STATUS_NONE = 4
};

// One value for each state a button draws, indexed by BUTTON_STATUS: a brace list sets them
// in the enum's order.
template <class T>
using ButtonStatusValues = std::array<T, BUTTON_STATUS_NONE>;
