#pragma once

#include "ListRowModel.h"
#include "VHeightListBoxItem.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/font.h>

#include <functional>
#include <map>
#include <memory>

// The model of a VHeightListBox: its rows and how they look.
struct VHeightListBoxData
{
    using Comparator = std::function<bool(const std::shared_ptr<VHeightListBoxItemBase>&,
                                          const std::shared_ptr<VHeightListBoxItemBase>&)>;

    static wxBitmap ImageOf(const std::map<int, wxBitmap>& images, int key);
    // One sort tick; false when no comparator is set.
    bool Sort();
    // Where the comparator places `item` among the sorted rows, after those equal to it.
    unsigned SortedPosition(const std::shared_ptr<VHeightListBoxItem>& item) const;

    ListRowModel<VHeightListBoxItem> rows{"VHeightListBoxData"};
    int topPadding = 5;
    int bottomPadding = 5;
    int leftPadding = 5;
    int rightPadding = 5;
    int gap = 5;
    int lineGap = 5;
    std::map<int, wxBitmap> stateImages;
    wxFont titleFont;
    wxFont secondFont;
    wxFont thirdFont;
    wxColour firstColour;
    wxColour secondColour;
    wxColour thirdColour;
    wxColour selectedColour;
    wxColour hilightedColour;
    wxColour borderColour;
    wxBitmap unreadImage;
    // The count's disc, the same picture as the close list's.
    wxBitmap badgeImage;
    wxFont badgeFont;
    wxColour badgeColour;
    std::map<int, wxBitmap> starImages;
    Comparator comparator;
};
