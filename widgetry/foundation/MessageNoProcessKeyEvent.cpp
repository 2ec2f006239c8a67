/*
 * Packs a key code into an event that parent windows receive too, and clones it.
 */
#include "MessageNoProcessKeyEvent.h"

#include <climits>

MessageNoProcessKeyEvent::MessageNoProcessKeyEvent(int keyCode)
    : wxEvent(wxID_ANY, MESSAGE_NOPROCESS_KEYEVENT), keyCode(keyCode)
{
    m_propagationLevel = INT_MAX;
}

wxEvent* MessageNoProcessKeyEvent::Clone() const
{
    return new MessageNoProcessKeyEvent(*this);
}
