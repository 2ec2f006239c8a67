#pragma once

#include <deque>

#include <wx/string.h>

#include "Message.h"

class CloseListBox;
class IConversationView;

// What the chat window's helpers ask of its open conversations: opening and selecting one, one
// of them by its peer, which one is on screen, and messages delivered or a conversation closed
// through the conversation list, so that its rows and unread counts stay in step.
class IChatConversations
{
public:
    virtual ~IChatConversations() = default;

    // Opening and selecting. A conversation gets a row first; `activate` brings its panel on
    // screen.
    virtual bool InsertConversation(const wxString& jid, bool queryUnread, bool select) = 0;
    virtual bool SelectConversation(const wxString& jid, bool activate) = 0;
    // The row the merchant chose in one of the column's lists.
    virtual void ActivateConversation(int row, CloseListBox* list) = 0;
    // The merchant sees the conversation on screen: its badge goes.
    virtual void MarkCurrentSeen() = 0;

    // None while no conversation with `jid` is open.
    virtual IConversationView* FindConversation(const wxString& jid) const = 0;
    virtual bool IsCurrentConversation(const wxString& jid) const = 0;
    // False while `jid` has no row in the conversation list.
    virtual bool DeliverMessages(const wxString& jid, std::deque<Message> messages) = 0;
    virtual bool DeliverOneMessage(const wxString& jid, const Message& message) = 0;
    // Opens the conversation with the message's peer first.
    virtual void DeliverIncomingMessage(Message message) = 0;
    // Shown and kept in the row without counting as unread or drawing attention.
    virtual bool AppendMessagesQuietly(const wxString& jid, const Message& message) = 0;
    virtual bool CloseConversation(const wxString& jid, bool keepOutOfRecordList) = 0;
};
