#pragma once

#include "AnimationPlayer.h"
#include "CloseListBoxItem.h"
#include "ListRowModel.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/font.h>

#include <functional>
#include <map>

// The model of a CloseListBox: its rows and how they look.
struct CloseListBoxData
{
    using Comparator = std::function<bool(const CloseListBoxItemBase&, const CloseListBoxItemBase&)>;

    ListRowModel<CloseListBoxItem> rows{"CloseListBoxData"};
    int topPadding = 5;
    int bottomPadding = 5;
    int leftPadding = 5;
    int rightPadding = 5;
    int gap = 5;
    int unusedPadding = 5;
    std::map<int, wxBitmap> stateImages;
    wxFont textFont;
    wxFont subTextFont;
    wxColour textColour;
    wxColour subTextColour;
    wxColour selectedColour;
    wxColour hilightedColour;
    wxBitmap badgeImage;
    wxFont badgeFont;
    wxColour badgeColour;
    AnimationPlayer normalPlayer;
    AnimationPlayer highlightPlayer;
    AnimationPlayer selectedPlayer;
    std::map<int, wxBitmap> starImages;
    Comparator comparator;

    // An image for a key without one is invalid: not drawn and taking no room.
    static wxBitmap ImageOf(const std::map<int, wxBitmap>& images, int key);

    // One sort tick; false when no comparator is set.
    bool Sort();
};
