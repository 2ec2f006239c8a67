/*
 * Declares an event without data of its own: a handler learns that something changed, not what.
 */
#pragma once

#include <wx/event.h>

// The message editor's content changed (queued on the editor).
class MessageEditCtrlContentChangedEvent : public wxEvent
{
public:
    MessageEditCtrlContentChangedEvent();
    MessageEditCtrlContentChangedEvent(const MessageEditCtrlContentChangedEvent&) = default;
    MessageEditCtrlContentChangedEvent& operator=(const MessageEditCtrlContentChangedEvent&) = default;
    ~MessageEditCtrlContentChangedEvent() override = default;

    // Queuing through wxWidgets works on copies, so this must return the full derived type.
    wxEvent* Clone() const override;
};

wxDECLARE_EVENT(MESSAGE_EDIT_CTRL_CONTENT_CHANGED, MessageEditCtrlContentChangedEvent);
