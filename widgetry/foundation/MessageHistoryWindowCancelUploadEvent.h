#pragma once

#include <wx/event.h>

// The cancel-upload link of the history was clicked. It does not climb: only handlers bound
// on the history window itself see it.
class MessageHistoryWindowCancelUploadEvent : public wxEvent
{
public:
    MessageHistoryWindowCancelUploadEvent();
    MessageHistoryWindowCancelUploadEvent(const MessageHistoryWindowCancelUploadEvent&) = default;
    MessageHistoryWindowCancelUploadEvent& operator=(const MessageHistoryWindowCancelUploadEvent&) = default;
    ~MessageHistoryWindowCancelUploadEvent() override = default;

    wxEvent* Clone() const override;
};

wxDECLARE_EVENT(MESSAGE_HISTORY_WINDOW_CANCEL_UPLOAD_EVENT, MessageHistoryWindowCancelUploadEvent);
