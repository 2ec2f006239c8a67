#pragma once

// What the main bar and the tray icon understand, and what they send to the windows they open.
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
    BAR_CMD_IS_IN_SCREEN = 22,

    TRAY_CMD_START_BLINKING = 53,
    TRAY_CMD_STOP_BLINKING = 54,

    LOGIN_CMD_TO_FRONT = 23,
    CHAT_CMD_SHOW = 24,
    SETTINGS_CMD_SHOW = 52,
    MESSAGE_CENTRE_CMD_SHOW = 58,
};
