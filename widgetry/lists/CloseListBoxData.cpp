/*
 * Looks up images by key and re-sorts the rows with the list's comparator.
 */
#include "CloseListBoxData.h"

wxBitmap CloseListBoxData::ImageOf(const std::map<int, wxBitmap>& images, int key)
{
    const auto found = images.find(key);
    return found == images.end() ? wxBitmap() : found->second;
}

bool CloseListBoxData::Sort()
{
    if (!comparator)
        return false;
    // Stable, so rows that compare as equal do not change places at each tick.
    rows.StableSort([this](const ListRowModel<CloseListBoxItem>::ItemPtr& first,
                           const ListRowModel<CloseListBoxItem>::ItemPtr& second) {
        return comparator(*first, *second);
    });
    return true;
}
