/*
 * Frees a row's client data with the row or when other data replaces it.
 */
#include "CloseListBoxItem.h"

CloseListBoxItem::CloseListBoxItem(const wxString& text, int state, wxClientData* data)
    : state(state), text(text), data(data)
{
}

CloseListBoxItem::~CloseListBoxItem()
{
    delete data;
}

void CloseListBoxItem::SetData(wxClientData* newData)
{
    // Deleting first would leave the row holding freed data.
    if (newData == data)
        return;
    delete data;
    data = newData;
}
