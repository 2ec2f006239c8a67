/*
 * Owns a row's client data and keeps its heights for two widths, so that switching between them
 * needs no new measure.
 */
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
    // Deleting first would leave the row holding a dangling pointer here.
    if (newData == data)
        return;
    delete data;
    data = newData;
}

bool VHeightListBoxItem::FindHeight(int width, int& height) const
{
    for (const MeasuredHeight& each : measured)
        if (each.width == width)
        {
            height = each.height;
            return true;
        }
    return false;
}

void VHeightListBoxItem::KeepHeight(int width, int height)
{
    // Flips between slots 0 and 1, so the entry written longer ago is overwritten.
    newerMeasure = 1 - newerMeasure;
    measured[newerMeasure] = MeasuredHeight{width, height};
}

void VHeightListBoxItem::ForgetHeights()
{
    measured[0] = MeasuredHeight{};
    measured[1] = MeasuredHeight{};
}
