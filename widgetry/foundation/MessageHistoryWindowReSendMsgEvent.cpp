/*
 * Stores the uid in an event that parent windows can also handle, and clones it together with that
 * uid.
 */
#include "MessageHistoryWindowReSendMsgEvent.h"

#include <climits>

MessageHistoryWindowReSendMsgEvent::MessageHistoryWindowReSendMsgEvent(const wxString& uid)
    : wxEvent(wxID_ANY, MESSAGE_HISTORY_WINDOW_RESENDMSG_EVENT), uid(uid)
{
    m_propagationLevel = INT_MAX;
}

wxEvent* MessageHistoryWindowReSendMsgEvent::Clone() const
{
    return new MessageHistoryWindowReSendMsgEvent(*this);
}
