#include "GroupListItem.h"

#include <atomic>

namespace
{
// The first item of the process gets the id after this one; 0 stays free to mean no item.
std::atomic<long> lastGroupListItemId(10000);
}

GroupListItem::GroupListItem(const wxString& text, int state, wxClientData* data, const wxString& toolTip)
    : text(text), toolTip(toolTip), state(state), id(NewId()), data(data)
{
}

GroupListItem::~GroupListItem()
{
    delete data;
}

long GroupListItem::NewId()
{
    return ++lastGroupListItemId;
}

void GroupListItem::SetData(wxClientData* newData)
{
    if (newData == data)
        return;
    delete data;
    data = newData;
}
