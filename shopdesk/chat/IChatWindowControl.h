#pragma once

class IMsg;
class VariantUiParam;

// What the chat window's bus messages ask of the window itself: showing, hiding and closing
// it, its empty state, the session's start and end, and the popups it owns.
class IChatWindowControl
{
public:
    virtual ~IChatWindowControl() = default;

    virtual void Close() = 0;
    virtual void ShowChatWindow() = 0;
    virtual void ResetWindow() = 0;
    virtual void ClearConversations() = 0;
    virtual void OnLoggedIn() = 0;
    virtual void OnLoggedOut() = 0;
    virtual void ApplyEnterModeFlag() = 0;
    virtual void ReportServedCount() = 0;
    // The row's close button: asks first while the conversation uploads a file.
    virtual void CloseConversationRow(VariantUiParam& param) = 0;
    virtual void ShowContactSearch() = 0;
    virtual void TakeContactSearchAnswer(IMsg* answer) = 0;
};
