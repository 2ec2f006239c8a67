/*
 * Carries what was clicked in a group list: the list, the group name and, for an item, its id and
 * client data. Handlers check OnItem first, since a header event has no meaningful item id and
 * null client data.
 */
#pragma once

#include <wx/clntdata.h>
#include <wx/event.h>
#include <wx/string.h>

class GroupListBox;

// A group header or an item of a GroupListBox. The client data stays the list's.
class GroupListBoxEvent : public wxEvent
{
public:
    GroupListBoxEvent(const GroupListBoxEvent&) = default;
    GroupListBoxEvent& operator=(const GroupListBoxEvent&) = default;
    ~GroupListBoxEvent() override = default;

    wxEvent* Clone() const override;
    GroupListBox* GetCurrent() const { return current; }
    bool OnItem() const { return onItem; }
    wxString GetGroup() const { return group; }
    long GetItem() const { return item; }
    wxClientData* GetGroupClientData() const { return clientData; }

protected:
    // The constructors are protected, so the list can create events through this friendship while
    // other code can only copy them.
    friend class GroupListBox;
    GroupListBoxEvent(int winid, wxEventType type, GroupListBox* current, const wxString& group);
    GroupListBoxEvent(int winid, wxEventType type, GroupListBox* current, const wxString& group,
                      long item, wxClientData* data);

private:
    GroupListBox* current;
    bool onItem;
    wxString group;
    long item;
    // Not owned: a copy of the event shares this pointer, so it must not be deleted through the
    // event.
    wxClientData* clientData;
};

wxDECLARE_EVENT(GROUP_LIST_BOX_ITEM_CLICK, GroupListBoxEvent);
wxDECLARE_EVENT(GROUP_LIST_BOX_ITEM_DCLICK, GroupListBoxEvent);
wxDECLARE_EVENT(GROUP_LIST_BOX_ITEM_RIGHT_UP, GroupListBoxEvent);
