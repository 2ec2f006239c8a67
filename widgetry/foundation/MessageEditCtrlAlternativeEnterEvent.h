#pragma once

#include <wx/event.h>

// The send key combination was pressed in the message editor (queued on the editor).
class MessageEditCtrlAlternativeEnterEvent : public wxEvent
{
public:
    MessageEditCtrlAlternativeEnterEvent();
    MessageEditCtrlAlternativeEnterEvent(const MessageEditCtrlAlternativeEnterEvent&) = default;
    MessageEditCtrlAlternativeEnterEvent& operator=(const MessageEditCtrlAlternativeEnterEvent&) = default;
    ~MessageEditCtrlAlternativeEnterEvent() override = default;

    wxEvent* Clone() const override;
};

wxDECLARE_EVENT(MESSAGE_EDIT_CTRL_ALTERNATIVE_ENTER, MessageEditCtrlAlternativeEnterEvent);
