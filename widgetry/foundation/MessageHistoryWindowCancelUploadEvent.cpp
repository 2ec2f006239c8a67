#include "MessageHistoryWindowCancelUploadEvent.h"

// wxEvent's default propagation level (none) is kept on purpose.
MessageHistoryWindowCancelUploadEvent::MessageHistoryWindowCancelUploadEvent()
    : wxEvent(wxID_ANY, MESSAGE_HISTORY_WINDOW_CANCEL_UPLOAD_EVENT)
{
}

wxEvent* MessageHistoryWindowCancelUploadEvent::Clone() const
{
    return new MessageHistoryWindowCancelUploadEvent(*this);
}
