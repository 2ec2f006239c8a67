#pragma once

#include <wx/event.h>
#include <wx/string.h>

// The resend mark of a failed message was clicked. The getter's name is spelled as the
// application expects it.
class MessageHistoryWindowReSendMsgEvent : public wxEvent
{
public:
    explicit MessageHistoryWindowReSendMsgEvent(const wxString& uid);
    MessageHistoryWindowReSendMsgEvent(const MessageHistoryWindowReSendMsgEvent&) = default;
    MessageHistoryWindowReSendMsgEvent& operator=(const MessageHistoryWindowReSendMsgEvent&) = default;
    ~MessageHistoryWindowReSendMsgEvent() override = default;

    wxEvent* Clone() const override;
    wxString GeMessageUidId() const { return uid; }

private:
    wxString uid;
};

wxDECLARE_EVENT(MESSAGE_HISTORY_WINDOW_RESENDMSG_EVENT, MessageHistoryWindowReSendMsgEvent);
