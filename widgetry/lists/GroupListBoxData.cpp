/*
 * Keeps the model's rows reachable both in order, through each group's items, and directly by id,
 * through an index of shared pointers. Each group also carries a running total of its measured row
 * heights and a queue of rows still to be measured. Adding, removing and moving an item update the
 * list, the total or queue, and the index together. The two Forget functions clear index entries
 * only, leaving the groups and their totals as they are.
 */
#include "GroupListBoxData.h"

#include <algorithm>

GroupListBoxData::GroupPtr GroupListBoxData::FindGroup(const wxString& name) const
{
    const auto found = std::find_if(groups.begin(), groups.end(),
                                    [&name](const GroupPtr& group) { return group->name == name; });
    return found == groups.end() ? nullptr : *found;
}

namespace
{
void AddHeight(GroupListGroup& group, const GroupListBoxData::ItemPtr& item)
{
    if (item->height >= 0)
        group.measuredHeight += item->height;
    else
        group.unmeasured.push_back(item);
}

void RemoveHeight(GroupListGroup& group, const GroupListBoxData::ItemPtr& item)
{
    if (item->height >= 0)
    {
        group.measuredHeight -= item->height;
        return;
    }
    auto& waiting = group.unmeasured;
    waiting.erase(std::remove(waiting.begin(), waiting.end(), item), waiting.end());
}
}

GroupListBoxData::Located GroupListBoxData::FindItem(long id) const
{
    const auto found = itemsById.find(id);
    // The copy holds shared pointers, so group and item outlive the index entry that RemoveItem
    // erases.
    return found == itemsById.end() ? Located() : found->second;
}

void GroupListBoxData::AddItem(const GroupPtr& group, const ItemPtr& item)
{
    group->items.push_back(item);
    AddHeight(*group, item);
    itemsById[item->GetId()] = {group, item};
}

void GroupListBoxData::RemoveItem(const Located& found)
{
    auto& items = found.group->items;
    items.erase(items.begin() + found.group->IndexOf(found.item->GetId()));
    RemoveHeight(*found.group, found.item);
    itemsById.erase(found.item->GetId());
}

void GroupListBoxData::MoveItem(const Located& found, const GroupPtr& to)
{
    auto& items = found.group->items;
    items.erase(items.begin() + found.group->IndexOf(found.item->GetId()));
    // The height moves with the item: a measured row of 40 takes 40 from one total to the other
    // and is not queued again.
    RemoveHeight(*found.group, found.item);
    to->items.push_back(found.item);
    AddHeight(*to, found.item);
    itemsById[found.item->GetId()].group = to;
}

void GroupListBoxData::ForgetGroupItems(const GroupListGroup& group)
{
    for (const ItemPtr& item : group.items)
        itemsById.erase(item->GetId());
}

void GroupListBoxData::ForgetAllItems()
{
    itemsById.clear();
}

void GroupListBoxData::Remeasure(GroupListGroup& group, const ItemPtr& item)
{
    // A negative height means the item is already queued; going on would queue it twice and
    // distort the total.
    if (item->height < 0)
        return;
    // Subtract before the reset: with a total of 100 and a height of 30, 70 remains.
    group.measuredHeight -= item->height;
    item->height = -1;
    group.unmeasured.push_back(item);
}

void GroupListBoxData::RemeasureAll()
{
    for (const GroupPtr& group : groups)
        for (const ItemPtr& item : group->items)
            Remeasure(*group, item);
}

void GroupListBoxData::SortAndPartition()
{
    for (const GroupPtr& group : groups)
    {
        // Stable, so items that compare equal don't swap places from tick to tick.
        if (comparator)
            std::stable_sort(group->items.begin(), group->items.end(),
                             [this](const ItemPtr& first, const ItemPtr& second) {
                                 return comparator(*first, *second);
                             });
        // Without a predicate the previous count stays.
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
