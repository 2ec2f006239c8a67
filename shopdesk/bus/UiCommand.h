#pragma once

// The commands every module understands. Numbers from 14 up are module-specific and share
// this one number space; each module names its own.
enum UiCommand : int
{
    UI_CMD_HTTP_ANSWER = 0,
    UI_CMD_FILE_ANSWER = 1,
    // A UserPayload: that user's data changed.
    UI_CMD_USER_CHANGED = 2,
    UI_CMD_NEW_MESSAGE = 3,
    // A SendStatePayload.
    UI_CMD_SEND_STATE = 4,
    // A UserPayload: that user's presence changed.
    UI_CMD_USER_STATUS = 5,
    // A UserPayload: that user's details arrived.
    UI_CMD_USER_INFO = 6,
    UI_CMD_LOGGED_IN = 7,
    UI_CMD_CREATE = 8,
    UI_CMD_CLOSE = 9,
    UI_CMD_LOGGED_OUT = 10,
    UI_CMD_DISCONNECTED = 11,
    UI_CMD_RECONNECTED = 12,
    UI_CMD_SERVER_NOTICE = 13,
};
