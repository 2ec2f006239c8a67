/*
 * Looks up row images and orders rows by one comparator, which the sort and the search for a new
 * row's place share, so the search is right only while the rows are in that order.
 */
#include "VHeightListBoxData.h"

#include <algorithm>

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

unsigned VHeightListBoxData::SortedPosition(const std::shared_ptr<VHeightListBoxItem>& item) const
{
    if (!comparator)
        return rows.Count();
    const auto& all = rows.Rows();
    // Finds the first row that the item must precede: among keys 1, 2, 2, 3 a new 2 gets position
    // 3, behind its equals.
    const auto place = std::upper_bound(all.begin(), all.end(), item,
                                        [this](const std::shared_ptr<VHeightListBoxItem>& probe,
                                               const std::shared_ptr<VHeightListBoxItem>& row) {
                                            return comparator(probe, row);
                                        });
    return static_cast<unsigned>(place - all.begin());
}
