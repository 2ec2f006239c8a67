#pragma once

#include <wx/event.h>

// A key that the message editor hands on to its owner instead of processing it.
class MessageNoProcessKeyEvent : public wxEvent
{
public:
    explicit MessageNoProcessKeyEvent(int keyCode);
    MessageNoProcessKeyEvent(const MessageNoProcessKeyEvent&) = default;
    MessageNoProcessKeyEvent& operator=(const MessageNoProcessKeyEvent&) = default;
    ~MessageNoProcessKeyEvent() override = default;

    wxEvent* Clone() const override;
    int GetKeyCode() const { return keyCode; }

private:
    int keyCode;
};

wxDECLARE_EVENT(MESSAGE_NOPROCESS_KEYEVENT, MessageNoProcessKeyEvent);
