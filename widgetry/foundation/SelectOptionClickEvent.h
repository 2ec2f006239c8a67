#pragma once

#include <wx/event.h>

// An option of the history window's option popup was clicked. Library-internal: the popup
// is the history window's child, so the event climbs to it.
class SelectOptionClickEvent : public wxEvent
{
public:
    SelectOptionClickEvent();
    SelectOptionClickEvent(const SelectOptionClickEvent&) = default;
    SelectOptionClickEvent& operator=(const SelectOptionClickEvent&) = default;
    ~SelectOptionClickEvent() override = default;

    wxEvent* Clone() const override;
};

wxDECLARE_EVENT(SELECT_OPTION_CLICK, SelectOptionClickEvent);
