/*
 * Carries a send outcome to its handler: the raiser fills it through SetState, and Clone copies it
 * when wx posts the event.
 */
#pragma once

#include <wx/event.h>
#include <wx/string.h>

// The outcome of an own message's send: the server acknowledged it, or it failed.
class MessageSendStateEvent : public wxEvent
{
public:
    MessageSendStateEvent(int winid, wxEventType type) : wxEvent(winid, type) {}

    // Takes all three values together, so an outcome cannot be paired with another message's uid.
    void SetState(bool sent, const wxString& messageUid, const wxString& userJid)
    {
        sent_ = sent;
        messageUid_ = messageUid;
        userJid_ = userJid;
    }
    bool IsSent() const { return sent_; }
    const wxString& GetMessageUid() const { return messageUid_; }
    const wxString& GetUserJid() const { return userJid_; }

    wxEvent* Clone() const override { return new MessageSendStateEvent(*this); }

private:
    // Without SetState the event reads as a failed send.
    bool sent_ = false;
    wxString messageUid_;
    wxString userJid_;
};

wxDECLARE_EVENT(MESSAGE_SEND_STATE_EVENT, MessageSendStateEvent);
