#pragma once

#include <wx/sharedptr.h>
#include <wx/string.h>

class UserInputTitleNoModelDialog;
class UserTipDialog;
class wxWindow;

// What the chat window's helpers ask of the window itself: the parent of their popups and the
// target of their deferred events, showing and hiding, their dialogs, and letting a
// conversation go.
class IChatWindow
{
public:
    virtual ~IChatWindow() = default;

    virtual wxWindow& Window() = 0;
    virtual void HideChatWindow() = 0;
    // Out of the task bar and in front again, as after a screen capture.
    virtual void RestoreChatWindow() = 0;
    virtual wxSharedPtr<UserTipDialog> NewTipDialog() = 0;
    virtual wxSharedPtr<UserInputTitleNoModelDialog> NewTransferAnswerDialog() = 0;
    virtual bool RemoveConversation(const wxString& jid) = 0;
};
