/*
 * Builds the event so that it climbs through all parent windows, and copies it for the event
 * queue.
 */
#include "MessageEditCtrlAlternativeEnterEvent.h"

#include <climits>

MessageEditCtrlAlternativeEnterEvent::MessageEditCtrlAlternativeEnterEvent()
    : wxEvent(wxID_ANY, MESSAGE_EDIT_CTRL_ALTERNATIVE_ENTER)
{
    m_propagationLevel = INT_MAX;
}

wxEvent* MessageEditCtrlAlternativeEnterEvent::Clone() const
{
    return new MessageEditCtrlAlternativeEnterEvent(*this);
}
