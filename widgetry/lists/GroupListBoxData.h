#pragma once

#include "GroupListGroup.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/font.h>

#include <functional>
#include <map>
#include <unordered_map>

// The model of a GroupListBox: its groups and items and how they look.
struct GroupListBoxData
{
    using GroupPtr = std::shared_ptr<GroupListGroup>;
    using ItemPtr = std::shared_ptr<GroupListItem>;
    using Comparator = std::function<bool(const GroupListBoxItemBase&, const GroupListBoxItemBase&)>;
    using Predicate = std::function<bool(const GroupListBoxItemBase&)>;

    struct Located
    {
        GroupPtr group;
        ItemPtr item;
    };

    GroupListBoxData() { groups.reserve(16); }

    // The first group with the name (case-sensitive), null for none.
    GroupPtr FindGroup(const wxString& name) const;
    // The item with the id and its group; both null for none.
    Located FindItem(long id) const;
    void AddItem(const GroupPtr& group, const ItemPtr& item);
    void RemoveItem(const Located& found);
    void MoveItem(const Located& found, const GroupPtr& to);
    void ForgetGroupItems(const GroupListGroup& group);
    void ForgetAllItems();
    // The item's height is measured again at the next layout.
    static void Remeasure(GroupListGroup& group, const ItemPtr& item);
    // Every row is measured again at the next layout, after a change of how rows look.
    void RemeasureAll();
    // One tick: sorts each group's items and counts those the predicate accepts.
    void SortAndPartition();
    static wxBitmap ImageOf(const std::map<int, wxBitmap>& images, int key);

    std::vector<GroupPtr> groups;
    // Every item by id, so that a change of one row costs no walk over the others.
    std::unordered_map<long, Located> itemsById;

    int groupTopPadding = 5;
    int groupBottomPadding = 5;
    int groupLeftPadding = 5;
    int groupRightPadding = 5;
    int groupGap = 5;
    int groupTopBorder = 0;
    int groupBottomBorder = 0;
    int groupLeftBorder = 0;
    int groupRightBorder = 0;
    wxBitmap expandedImage;
    wxBitmap collapsedImage;
    wxFont groupTextFont;
    wxFont groupCountFont;
    wxColour groupTextColour;
    wxColour groupCountColour;
    wxColour groupSelectedColour;
    wxColour groupHilightedColour;
    wxColour groupNormalColour;
    wxColour groupBorderColour;

    int itemTopPadding = 5;
    int itemBottomPadding = 5;
    int itemLeftPadding = 15;
    int itemRightPadding = 5;
    int itemGap = 5;
    int itemLineGap = 0;
    std::map<int, wxBitmap> stateImages;
    wxFont itemTextFont;
    wxFont itemSecondFont;
    wxColour itemTextColour;
    wxColour itemSecondColour;
    wxColour itemSelectedColour;
    wxColour itemHilightedColour;
    wxColour itemNormalColour;
    wxColour itemBorderColour;

    int itemLeftMargin = 0;
    int itemRightMargin = 0;
    int itemTopMargin = 0;
    int itemBottomMargin = 0;

    bool showCount = false;
    GroupPtr hoveredGroup;
    ItemPtr hoveredItem;
    ItemPtr selectedItem;
    Comparator comparator;
    Predicate predicate;
};
