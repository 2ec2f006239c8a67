#pragma once

class ChatConversations;
class INavigationColumn;
class MessageHistoryWindow;
class wxEvent;
class wxMouseEvent;
class wxScrollWinEvent;
class wxWindow;

// The owner-drawn views of the chat window that scroll and animate: the current
// conversation's history and editor, the history tab's view and the conversation list. The
// wheel and the scroll lines go to the view they concern, whichever window has the focus.
class ChatViewRouter
{
public:
    ChatViewRouter(ChatConversations& conversations, INavigationColumn& navigation, wxWindow& historyPanel,
                   MessageHistoryWindow& historyView);

    // What the view that took the event answers; -1 when none took it.
    int Route(wxEvent& event);
    // One tick of the animations (pictures loading, typing rows); answers whether anything
    // shown still moves.
    bool AnimateViews();

private:
    int RouteMouseWheel(wxMouseEvent& event);
    int RouteScrollLine(wxScrollWinEvent& event);

    ChatConversations& conversations_;
    INavigationColumn& navigation_;
    wxWindow& historyPanel_;
    MessageHistoryWindow& historyView_;
};
