/*
 * Carries a notice by value: SetNotice copies it in and Clone copies it again, so the event keeps
 * no pointer to the sender's object.
 */
#pragma once

#include <wx/event.h>

#include "IQNotice.h"

// A server notice, copied off the engine's thread.
class IqNoticeMessageEvent : public wxEvent
{
public:
    IqNoticeMessageEvent(int winid, wxEventType type) : wxEvent(winid, type) {}

    void SetNotice(const IQNotice& notice) { notice_ = notice; }
    const IQNotice& GetNotice() const { return notice_; }
    IQNotice& GetNotice() { return notice_; }

    wxEvent* Clone() const override { return new IqNoticeMessageEvent(*this); }

private:
    IQNotice notice_;
};

wxDECLARE_EVENT(IQ_NOTICE_MESSAGE_EVENT, IqNoticeMessageEvent);
