#pragma once

#include <wx/event.h>

class CloseListBox;

// A row of a CloseListBox: built by the list only, on the stack, with the list's window id.
class CloseListBoxEvent : public wxEvent
{
public:
    CloseListBoxEvent(const CloseListBoxEvent&) = default;
    CloseListBoxEvent& operator=(const CloseListBoxEvent&) = default;
    ~CloseListBoxEvent() override = default;

    wxEvent* Clone() const override;
    unsigned GetItem() const { return item; }

protected:
    friend class CloseListBox;
    CloseListBoxEvent(int winid, wxEventType type, unsigned item);

private:
    unsigned item;
};

wxDECLARE_EVENT(CLOSE_LIST_BOX_ITEM_CLOSED, CloseListBoxEvent);
wxDECLARE_EVENT(CLOSE_LIST_BOX_ITEM_SELECTED, CloseListBoxEvent);
wxDECLARE_EVENT(CLOSE_LIST_BOX_ITEM_STAR, CloseListBoxEvent);
