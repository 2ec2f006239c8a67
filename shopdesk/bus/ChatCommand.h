#pragma once

#include "bus/UiModuleOf.h"

// What the rest of the program asks of the chat window beyond the general commands and a
// phrase host's. The window handles some itself and hands every command on to its header, its
// navigation column and its conversation panels, which act on the rest. What the window's own
// parts tell each other never travels the bus.
enum ChatCommand : int
{
    // Show and raise the window.
    CHAT_CMD_SHOW = 24,
    // A UserPayload: open the chat with that user.
    CHAT_CMD_OPEN = 41,
    // Answered in place with an UploadQueryPayload.
    CHAT_CMD_UPLOAD_QUERY = 44,
};

template <>
struct UiModuleOf<ChatCommand>
{
    static constexpr UiModuleId id = UI_CHAT_WINDOW;
};
