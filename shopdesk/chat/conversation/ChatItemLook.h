#pragma once

#include "MessageItemDrawingArgs.h"

class MessageHistoryWindow;

// How messages of buyers (kind 1), sellers (kind 2) and service staff (kind 3) are drawn in
// the chat window's history views.
class ChatItemLook
{
public:
    static MessageItemDrawingArgs ForKind(int kind, const wxFont& font);
    // Gives the view the three kinds, the buyer's as its default.
    static void Apply(MessageHistoryWindow& view);
};
