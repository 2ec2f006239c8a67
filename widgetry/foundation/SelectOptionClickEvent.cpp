/*
 * Builds an event that may climb to parent windows, which a plain wxEvent does not.
 */
#include "SelectOptionClickEvent.h"

#include <climits>

SelectOptionClickEvent::SelectOptionClickEvent()
    : wxEvent(wxID_ANY, SELECT_OPTION_CLICK)
{
    m_propagationLevel = INT_MAX;
}

wxEvent* SelectOptionClickEvent::Clone() const
{
    return new SelectOptionClickEvent(*this);
}
