#pragma once

#include <memory>

#include <wx/sharedptr.h>
#include <wx/string.h>

class UserInfo;
class UserInputTitleNoModelDialog;
class UserTipDialog;
class wxTopLevelWindow;

// What the chat window's helpers ask of the window itself: the parent of their popups and the
// target of their deferred events, showing and hiding, their dialogs, the title, the typing
// animation, and letting a conversation go.
class IChatWindow
{
public:
    virtual ~IChatWindow() = default;

    virtual wxTopLevelWindow& Window() = 0;
    virtual void HideChatWindow() = 0;
    // Out of the task bar and in front again, as after a screen capture.
    virtual void RestoreChatWindow() = 0;
    // Hidden and started afresh: no conversation open, the navigation column on its recent page.
    virtual void HideAndReset() = 0;
    virtual wxSharedPtr<UserTipDialog> NewTipDialog() = 0;
    virtual wxSharedPtr<UserInputTitleNoModelDialog> NewTransferAnswerDialog() = 0;
    virtual bool RemoveConversation(const wxString& jid) = 0;
    // The peer's name and presence, and whether the peer is typing.
    virtual void UpdateTitle(const std::shared_ptr<UserInfo>& user) = 0;
    // Rows animate while their peers type.
    virtual void StartTypingTimer() = 0;
};
