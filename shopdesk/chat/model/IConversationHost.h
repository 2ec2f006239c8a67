#pragma once

#include <wx/string.h>

class ChatPanel;
class Message;

// What the conversations ask of the window that holds their panels: a new panel in its
// centre, the panel's ties to the window, and the window's parts that follow the conversation
// on screen (title, information column, size).
class IConversationHost
{
public:
    virtual ~IConversationHost() = default;

    // Hidden in the centre until it becomes the current panel.
    virtual ChatPanel* NewConversationPanel() = 0;
    // The panel of a known peer reports to the window and sends through its request builder.
    virtual void AdoptConversationPanel(ChatPanel& panel) = 0;
    virtual void LayOutCentre() = 0;
    // A conversation with a known peer came on screen.
    virtual void ConversationShown(ChatPanel& panel) = 0;
    // The record of the peer of the selected row changed.
    virtual void ReselectInfoTab() = 0;
    // The last conversation went: the window shows its empty state.
    virtual void ClearConversations() = 0;
    // The last row of the column went: the window shows its empty state and the column its
    // conversations page.
    virtual void LastConversationGone() = 0;
    virtual void ReportServedCount() = 0;
    // The server took an own message to `jid`: the merchant answered in the conversation on
    // screen, and the contact rows show it as the buyer's last message.
    virtual void OwnMessageSent(const wxString& jid, const Message& message) = 0;
    // Closed: the parts have no window to report to any more.
    virtual bool IsClosed() const = 0;
};
