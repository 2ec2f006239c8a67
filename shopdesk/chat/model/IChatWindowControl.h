#pragma once

class IMsg;

// What the chat window's bus messages ask of the window itself: showing, hiding and closing
// it, the session's start and end, and the contact search's answers.
class IChatWindowControl
{
public:
    virtual ~IChatWindowControl() = default;

    virtual void Close() = 0;
    virtual void ShowChatWindow() = 0;
    virtual void OnLoggedIn() = 0;
    virtual void OnLoggedOut() = 0;
    virtual void TakeContactSearchAnswer(IMsg* answer) = 0;
};
