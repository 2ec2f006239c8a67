/*
 * Builds group list events for headers and items, both through the item constructor, and lets them
 * climb the parent windows.
 */
#include "GroupListBoxEvent.h"

#include <climits>

namespace
{
// The group list's invalid item id: a header event names no item.
constexpr long GroupHeaderItemId = 0;
}

GroupListBoxEvent::GroupListBoxEvent(int winid, wxEventType type, GroupListBox* current,
                                     const wxString& group)
    : GroupListBoxEvent(winid, type, current, group, GroupHeaderItemId, nullptr)
{
    // The delegated constructor sets this to true, and a delegating constructor cannot initialise
    // members itself, so it is corrected here.
    onItem = false;
}

GroupListBoxEvent::GroupListBoxEvent(int winid, wxEventType type, GroupListBox* current,
                                     const wxString& group, long item, wxClientData* data)
    : wxEvent(winid, type), current(current), onItem(true), group(group), item(item),
      clientData(data)
{
    m_propagationLevel = INT_MAX;
}

wxEvent* GroupListBoxEvent::Clone() const
{
    return new GroupListBoxEvent(*this);
}
