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
    // A UiParamHttpFile with a UserPayload: the answer of a conversation's file upload, for the panels.
    CHAT_CMD_UPLOAD_ANSWER = 25,
    // A UserPayload: open the chat with that user.
    CHAT_CMD_OPEN = 41,
    // Answered in place with an UploadQueryPayload.
    CHAT_CMD_UPLOAD_QUERY = 44,
    // A UiParamHttp of a transfer's registration, for the panel of its buyer.
    CHAT_CMD_TRANSFER_REGISTERED = 59,
    // A ServiceEndPayload: the server's answer to an end of service, for the panel of its buyer.
    CHAT_CMD_END_SERVICE = 61,
    // A ChatUiParam with a WritingPayload: the buyer is writing.
    CHAT_CMD_WRITING = 62,
    // A LastDevicePayload: the buyer's last login device, for the panel of its buyer.
    CHAT_CMD_LAST_DEVICE = 63,
    // A UiParamHttp of a buyer's orders, for the panel of its buyer.
    CHAT_CMD_ORDER_CARD = 66,
    // A UiParamHttp of a product, for the panel of its buyer.
    CHAT_CMD_PRODUCT_CARD = 67,
    // A UiParamHttp of a platform message with a UserPayload of its buyer, for that buyer's panel.
    CHAT_CMD_SITE_MESSAGE = 69,
};

template <>
struct UiModuleOf<ChatCommand>
{
    static constexpr UiModuleId id = UI_CHAT_WINDOW;
};
