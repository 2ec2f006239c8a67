#pragma once

#include <wx/event.h>

class VHeightListBox;

// A row of a VHeightListBox: built by the list only, on the stack, with the list's window id.
class VHeightListBoxEvent : public wxEvent
{
public:
    VHeightListBoxEvent(const VHeightListBoxEvent&) = default;
    VHeightListBoxEvent& operator=(const VHeightListBoxEvent&) = default;
    ~VHeightListBoxEvent() override = default;

    wxEvent* Clone() const override;
    unsigned GetItem() const { return item; }

protected:
    friend class VHeightListBox;
    VHeightListBoxEvent(int winid, wxEventType type, unsigned item);

private:
    unsigned item;
};

wxDECLARE_EVENT(VHEIGHT_LIST_BOX_ITEM_SELECTED, VHeightListBoxEvent);
wxDECLARE_EVENT(VHEIGHT_LIST_BOX_ITEM_DCLICK, VHeightListBoxEvent);
wxDECLARE_EVENT(VHEIGHT_LIST_BOX_ITEM_RIGHT_UP, VHeightListBoxEvent);
wxDECLARE_EVENT(VHEIGHT_LIST_BOX_ITEM_STAR, VHeightListBoxEvent);
