#pragma once

#include "MessageItemDrawingArgs.h"

class MessageHistoryWindow;

// How messages of buyers, sellers and service staff (the `AccountKind` of the sender) are drawn in
// the chat window's history views.
class ChatItemLook
{
public:
    static MessageItemDrawingArgs ForKind(int kind, const wxFont& font);
    // Gives the view the three kinds, the buyer's as its default.
    static void Apply(MessageHistoryWindow& view);
};
