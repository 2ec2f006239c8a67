#pragma once

#include <memory>

#include <wx/event.h>
#include <wx/image.h>

class IMsg;

// An answer for the phone verification window: an answered request, or a downloaded captcha
// picture. The request is owned by the event, so an answer that arrives after the window is
// gone is freed with the dropped event.
class PhoneAnswerEvent : public wxEvent
{
public:
    explicit PhoneAnswerEvent(wxEventType type) : wxEvent(wxID_ANY, type) {}

    void SetAnswer(IMsg* answer) { answer_.reset(answer); }
    IMsg* GetAnswer() const { return answer_.get(); }
    void SetPicture(const wxImage& picture) { picture_ = picture; }
    const wxImage& GetPicture() const { return picture_; }

    wxEvent* Clone() const override { return new PhoneAnswerEvent(*this); }

private:
    std::shared_ptr<IMsg> answer_;
    wxImage picture_;
};

wxDECLARE_EVENT(PHONE_HTTP_ANSWER_EVENT, PhoneAnswerEvent);
wxDECLARE_EVENT(PHONE_CAPTCHA_PICTURE_EVENT, PhoneAnswerEvent);
