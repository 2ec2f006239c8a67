/*
 * Wraps a point in time in an event that rises through the parent windows, and clones it with that
 * time.
 */
#include "MessageHistoryWindowViewContextEvent.h"

#include <climits>

MessageHistoryWindowViewContextEvent::MessageHistoryWindowViewContextEvent(const wxDateTime& time)
    : wxEvent(wxID_ANY, MESSAGE_HISTORY_WINDOW_VIEW_CONTEXT_EVENT), time(time)
{
    m_propagationLevel = INT_MAX;
}

wxEvent* MessageHistoryWindowViewContextEvent::Clone() const
{
    return new MessageHistoryWindowViewContextEvent(*this);
}
