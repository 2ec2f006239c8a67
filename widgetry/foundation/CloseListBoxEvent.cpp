/*
 * Builds the list's row events, which can be cloned for queueing.
 */
#include "CloseListBoxEvent.h"

#include <climits>

CloseListBoxEvent::CloseListBoxEvent(int winid, wxEventType type, unsigned item) : wxEvent(winid, type), item(item)
{
    // A plain wxEvent stays at its window; this lets it climb to the parents as command events do.
    m_propagationLevel = INT_MAX;
}

wxEvent* CloseListBoxEvent::Clone() const
{
    return new CloseListBoxEvent(*this);
}
