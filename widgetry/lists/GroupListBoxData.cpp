#include "GroupListBoxData.h"

#include <algorithm>

GroupListBoxData::GroupPtr GroupListBoxData::FindGroup(const wxString& name) const
{
    const auto found = std::find_if(groups.begin(), groups.end(),
                                    [&name](const GroupPtr& group) { return group->name == name; });
    return found == groups.end() ? nullptr : *found;
}

GroupListBoxData::Located GroupListBoxData::FindItem(long id) const
{
    for (const GroupPtr& group : groups)
    {
        const size_t index = group->IndexOf(id);
        if (index < group->items.size())
            return {group, group->items[index]};
    }
    return {};
}

void GroupListBoxData::SortAndPartition()
{
    for (const GroupPtr& group : groups)
    {
        if (comparator)
            std::stable_sort(group->items.begin(), group->items.end(),
                             [this](const ItemPtr& first, const ItemPtr& second) {
                                 return comparator(*first, *second);
                             });
        if (predicate)
            group->partitionCount = static_cast<int>(std::count_if(
                group->items.begin(), group->items.end(),
                [this](const ItemPtr& item) { return predicate(*item); }));
    }
}

wxBitmap GroupListBoxData::ImageOf(const std::map<int, wxBitmap>& images, int key)
{
    const auto found = images.find(key);
    return found == images.end() ? wxBitmap() : found->second;
}
