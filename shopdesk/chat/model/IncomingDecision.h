#pragma once

#include <wx/string.h>

// What the chat window does with one message that arrived, decided before anything is done.
struct IncomingDecision
{
    enum class Route
    {
        // The peer is typing: only the panels hear of it.
        TypingNotice,
        // A transfer request or answer: the transfer handling takes it.
        Transfer,
        // A welcome line: the buyer counts as served, nothing else changes.
        ServedOnly,
        // Any other message: rows, replies and the conversation.
        Conversation,
    };

    Route route = Route::Conversation;
    // A system notice about a peer whose conversation is open refreshes the product shown there.
    bool askProductInfo = false;
    // The busy or away answer; nothing is sent while the text is empty.
    wxString replyText;
    wxString replySubject;
    bool playSound = false;
    bool openConversation = false;
    bool blinkTray = false;
    bool shake = false;
};
