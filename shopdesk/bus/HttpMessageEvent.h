#pragma once

#include <wx/event.h>

class IMsg;

// An answered request. It carries the request's pointer only: clones share it and own nothing;
// the handler deletes the request once, after dispatching it.
class HttpMessageEvent : public wxEvent
{
public:
    HttpMessageEvent(int winid, wxEventType type) : wxEvent(winid, type) {}

    void SetMessage(IMsg* message) { message_ = message; }
    IMsg* GetMessage() const { return message_; }

    wxEvent* Clone() const override { return new HttpMessageEvent(*this); }

private:
    IMsg* message_ = nullptr;
};

wxDECLARE_EVENT(HTTP_MESSAGE_EVENT, HttpMessageEvent);
