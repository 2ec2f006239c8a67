/*
 * Lets the event travel up from its window to the parents, and supplies the copy queuing needs.
 */
#include "MessageEditCtrlContentChangedEvent.h"

#include <climits>

MessageEditCtrlContentChangedEvent::MessageEditCtrlContentChangedEvent()
    : wxEvent(wxID_ANY, MESSAGE_EDIT_CTRL_CONTENT_CHANGED)
{
    m_propagationLevel = INT_MAX;
}

wxEvent* MessageEditCtrlContentChangedEvent::Clone() const
{
    return new MessageEditCtrlContentChangedEvent(*this);
}
