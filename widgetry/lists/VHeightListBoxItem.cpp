#include "VHeightListBoxItem.h"

VHeightListBoxItem::VHeightListBoxItem(const wxString& title, int state, wxClientData* data)
    : state(state), title(title), data(data)
{
}

VHeightListBoxItem::~VHeightListBoxItem()
{
    delete data;
}

void VHeightListBoxItem::SetData(wxClientData* newData)
{
    if (newData == data)
        return;
    delete data;
    data = newData;
}
