#pragma once

// The modules of the UI bus, by the id under which `MainUi` registers them.
enum UiModuleId : int
{
    UI_CHAT_WINDOW = 1,
    UI_SETTINGS = 2,
    UI_MAIN_BAR = 3,
    UI_LOGIN = 4,
    UI_TRAY_ICON = 5,
    UI_QUICK_START = 6,
    UI_MISCELLANEOUS = 7,
    UI_MESSAGE_CENTER = 8,
    UI_PUSH_NOTICES = 9,
};
