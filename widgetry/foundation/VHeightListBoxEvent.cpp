/*
 * Builds and copies the event a list sends about one of its rows.
 */
#include "VHeightListBoxEvent.h"

#include <climits>

VHeightListBoxEvent::VHeightListBoxEvent(int winid, wxEventType type, unsigned item) : wxEvent(winid, type), item(item)
{
    // A plain wxEvent stops at its own window; this lets parent windows handle it too.
    m_propagationLevel = INT_MAX;
}

wxEvent* VHeightListBoxEvent::Clone() const
{
    return new VHeightListBoxEvent(*this);
}
