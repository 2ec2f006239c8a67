#pragma once

#include <wx/event.h>

#include "Message.h"

// An arriving chat message, copied so that the engine may reuse its own at once.
class MessageEvent : public wxEvent
{
public:
    MessageEvent(int winid, wxEventType type) : wxEvent(winid, type) {}

    void SetMessage(const Message& message) { message_ = message; }
    const Message& GetMessage() const { return message_; }
    Message& GetMessage() { return message_; }

    wxEvent* Clone() const override { return new MessageEvent(*this); }

private:
    // Replaced by the raiser's copy before the event is queued.
    Message message_{Message::Received};
};

wxDECLARE_EVENT(MESSAGE_EVENT, MessageEvent);
