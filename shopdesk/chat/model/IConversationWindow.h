#pragma once

#include <wx/string.h>

class ChatScreenCapture;
class INavigationColumn;
class Message;
class wxPoint;
class wxWindow;

// What a conversation's panel asks of the window that shows it: the key that sends, the emoji
// picker, the right column beside the conversation, the window's one screen capture and the
// navigation column.
class IConversationWindow
{
public:
    virtual ~IConversationWindow() = default;

    virtual int GetEnterModeFlag() const = 0;
    // The picker opens above the anchor (a point on the screen) and types into the editor.
    virtual void PopUpEmojiPicker(const wxPoint& anchor, wxWindow& editor) = 0;
    virtual void OpenHistoryTab(const wxString& jid) = 0;
    virtual void CloseHistoryTab() = 0;
    virtual void ShowInfoColumn() = 0;
    virtual void ShowPhraseColumn(bool show) = 0;
    // The window is as wide as the column the panel shows beside it needs.
    virtual void AdaptSizeToColumn(bool informationColumn) = 0;
    virtual ChatScreenCapture& GetScreenCapture() const = 0;
    virtual INavigationColumn& Navigation() const = 0;
    // The server took an own message to `jid` (see IConversationHost).
    virtual void OwnMessageSent(const wxString& jid, const Message& message) = 0;
};
