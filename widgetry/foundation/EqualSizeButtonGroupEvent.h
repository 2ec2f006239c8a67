#pragma once

#include <wx/event.h>

// The selection of a tab strip moved. Public, so that a caller can replay a selection by
// handing one to the strip's HandleWindowEvent.
class EqualSizeButtonGroupEvent : public wxEvent
{
public:
    EqualSizeButtonGroupEvent(int winid, wxEventType type, unsigned button);
    EqualSizeButtonGroupEvent(const EqualSizeButtonGroupEvent&) = default;
    EqualSizeButtonGroupEvent& operator=(const EqualSizeButtonGroupEvent&) = default;
    ~EqualSizeButtonGroupEvent() override = default;

    wxEvent* Clone() const override;
    unsigned GetButton() const { return button; }

private:
    unsigned button;
};

wxDECLARE_EVENT(BUTTON_GROUP_BUTTON_CLICK, EqualSizeButtonGroupEvent);
