#include "VHeightListBoxData.h"

wxBitmap VHeightListBoxData::ImageOf(const std::map<int, wxBitmap>& images, int key)
{
    const auto found = images.find(key);
    return found == images.end() ? wxBitmap() : found->second;
}

bool VHeightListBoxData::Sort()
{
    if (!comparator)
        return false;
    rows.StableSort([this](const std::shared_ptr<VHeightListBoxItem>& first,
                           const std::shared_ptr<VHeightListBoxItem>& second) {
        return comparator(first, second);
    });
    return true;
}
