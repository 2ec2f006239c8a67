/*
 * Declares an event that carries one wxDateTime from the sender to its handlers.
 */
#pragma once

#include <wx/event.h>
#include <wx/datetime.h>

// The link for viewing a message in its context was clicked.
class MessageHistoryWindowViewContextEvent : public wxEvent
{
public:
    // Being explicit, it keeps a bare wxDateTime from silently becoming an event.
    explicit MessageHistoryWindowViewContextEvent(const wxDateTime& time);
    MessageHistoryWindowViewContextEvent(const MessageHistoryWindowViewContextEvent&) = default;
    MessageHistoryWindowViewContextEvent& operator=(const MessageHistoryWindowViewContextEvent&) = default;
    ~MessageHistoryWindowViewContextEvent() override = default;

    wxEvent* Clone() const override;
    wxDateTime GetDateTime() const { return time; }

private:
    // Held by value, so a queued clone does not depend on the sender's variable.
    wxDateTime time;
};

wxDECLARE_EVENT(MESSAGE_HISTORY_WINDOW_VIEW_CONTEXT_EVENT, MessageHistoryWindowViewContextEvent);
