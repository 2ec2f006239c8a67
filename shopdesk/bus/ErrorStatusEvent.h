/*
 * Carries a status together with a value of any type; sender and handler must agree on which type
 * belongs to which status, since wxAny does not settle it at compile time.
 */
#pragma once

#include <wx/any.h>
#include <wx/event.h>

#include "ErrorStatus.h"

// A connection-state or response-code report of the engine, for `AppDelegate`.
class ErrorStatusEvent : public wxEvent
{
public:
    ErrorStatusEvent(int winid, wxEventType type) : wxEvent(winid, type) {}

    void SetStatus(ErrorStatus status) { status_ = status; }
    ErrorStatus GetStatus() const { return status_; }
    void SetValue(const wxAny& value) { value_ = value; }
    const wxAny& GetValue() const { return value_; }

    // Posting with wxPostEvent queues this copy, status and value included.
    wxEvent* Clone() const override { return new ErrorStatusEvent(*this); }

private:
    ErrorStatus status_ = ERROR_LOGGED_IN_ELSEWHERE;
    wxAny value_;
};

wxDECLARE_EVENT(ERROR_STATUS_EVENT, ErrorStatusEvent);
