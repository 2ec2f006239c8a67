/*
 * Frees a group's client data when it is replaced or the group ends, keeps it when the same
 * pointer is set again, and finds items by linear scan.
 */
#include "GroupListGroup.h"

GroupListGroup::GroupListGroup(const wxString& name, const wxString& text, wxClientData* data, bool showImage)
    : name(name), text(text), showImage(showImage), data(data)
{
}

GroupListGroup::~GroupListGroup()
{
    delete data;
}

void GroupListGroup::SetData(wxClientData* newData)
{
    if (newData == data)
        return;
    delete data;
    data = newData;
}

size_t GroupListGroup::IndexOf(long id) const
{
    size_t index = 0;
    while (index < items.size() && items[index]->GetId() != id)
        ++index;
    return index;
}
