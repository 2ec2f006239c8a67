#pragma once

#include "chat/info/ChatHistory.h"

class MessageHistoryWindow;

// The look of the history tab: its colours, the pictures of its buttons, the history view's
// margins, lines and loading animation, and the search bar's range choices and hint.
class ChatHistoryLook
{
public:
    static void Apply(const ChatHistory::Widgets& widgets);

private:
    static void ApplyToView(MessageHistoryWindow& view);
    static void ApplyToSearchBar(const ChatHistory::Widgets& widgets);
};
