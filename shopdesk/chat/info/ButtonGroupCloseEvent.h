#pragma once

#include <wx/event.h>

// A tab of a closeable strip was closed by its close box; carries the strip's id and the index
// the tab had. Travels up to the parent windows like a command event.
class ButtonGroupCloseEvent : public wxEvent
{
public:
    ButtonGroupCloseEvent(int winid, int index);

    wxEvent* Clone() const override { return new ButtonGroupCloseEvent(*this); }
    int GetIndex() const { return index_; }

private:
    int index_;
};

wxDECLARE_EVENT(BUTTON_GROUP_CLOSE_EVENT, ButtonGroupCloseEvent);
