// The three list boxes: rows with a selection, a hovered row, stars, badges and an animation
// frame; group headers collapsed and expanded; the empty text.
#include "GalleryArtFolder.h"
#include "CloseListBox.h"
#include "GalleryRegistry.h"
#include "GroupListBox.h"
#include "PixelHeightFont.h"
#include "ThemeProvider.h"
#include "VHeightListBox.h"

#include <wx/image.h>

#include <iostream>

namespace
{
const wxSize ListsShotSize(260, 240);
const wxColour ListsSelectedColour(209, 240, 253);
const wxColour ListsHoverColour(237, 250, 255);

// A plain opaque square in place of an icon, so these pictures need no art files.
wxBitmap ListsSquare(int side, const wxColour& colour)
{
    wxImage image(side, side);
    image.SetRGB(wxRect(0, 0, side, side), colour.Red(), colour.Green(), colour.Blue());
    return wxBitmap(image);
}


// Delivers a pointer move at a point in the list's own coordinates and returns once the handlers
// have run; the repaint that WriteGalleryShot asks for next draws the outcome.
void ListsHover(wxWindow* list, const wxPoint& at)
{
    wxMouseEvent motion(wxEVT_MOTION);
    motion.SetPosition(at);
    list->HandleWindowEvent(motion);
}

wxWindow* BuildCloseList(wxWindow* parent)
{
    // Keeps the installation folder current while the theme's animations are read below, and gives
    // the old one back on return, before the picture is saved to a path that may be relative.
    const GalleryArtFolder art;
    auto* list = new CloseListBox(parent, wxID_ANY);
    list->SetBackgroundColour(*wxWHITE);
    list->SetItemSelectedColor(ListsSelectedColour);
    list->SetItemHilightedColor(ListsHoverColour);
    list->SetItemColors(*wxBLACK, wxColour(128, 128, 128));
    list->SetItemFonts(PixelHeightFont::Make("Sans", 14, wxFONTWEIGHT_NORMAL),
                       PixelHeightFont::Make("Sans", 11, wxFONTWEIGHT_NORMAL));
    list->SetItemBadgeColor(*wxWHITE);
    list->SetItemBadgeFont(wxFont(wxFontInfo(wxSize(0, 10))));
    list->SetCloseBitmaps(ListsSquare(12, wxColour(200, 60, 60)), ListsSquare(12, wxColour(240, 80, 80)),
                          ListsSquare(12, wxColour(150, 40, 40)));
    list->SetItemStarBitmap(0, ListsSquare(10, wxColour(220, 220, 220)));
    list->SetItemStarBitmap(1, ListsSquare(10, wxColour(255, 190, 0)));
    list->SetItemStateBitmap(0, ListsSquare(32, wxColour(0, 153, 213)));
    list->SetItemStateBitmap(1, ListsSquare(32, wxColour(170, 170, 170)));
    // The theme's "writing" animations: normal, highlight and selected.
    wxAnimation animation;
    // Shared by the three calls below: each setter takes the pair right after the call that filled
    // it, before the next call can overwrite it.
    std::vector<int> delays;
    if (ThemeProvider::Instance()->GetAnimation(ThemeAnimation::WritingNormal, animation, delays))
        list->SetNormalAnimation(animation, delays);
    if (ThemeProvider::Instance()->GetAnimation(ThemeAnimation::WritingHighlighted, animation, delays))
        list->SetHighlightAnimation(animation, delays);
    if (ThemeProvider::Instance()->GetAnimation(ThemeAnimation::WritingSelected, animation, delays))
        list->SetSelectedAnimation(animation, delays);
    // Only reports: the list is built all the same, and the result of the shot does not depend on
    // this message.
    if (!animation.IsOk() || animation.GetSize().GetWidth() <= 0)
        std::cerr << "lists gallery: no writing animation\n";

    const char* names[] = {"王小明", "buyer_2016", "张三的店铺 long name that is cut", "李四", "赵六"};
    // The second argument runs 0, 1, 0, 1, 0 down the five rows, matching the two state bitmaps
    // set above, so both are put to use.
    for (int row = 0; row < 5; ++row)
        list->AddItem(wxString::FromUTF8(names[row]), row % 2, nullptr);
    list->SetItemSubText(0, wxString::FromUTF8("在吗？"));
    list->SetItemStarState(1, 1);
    list->SetItemBadge(0, 3);
    list->SetItemBadge(2, 100);
    list->AnimateItem(3, true);
    list->Animate();
    list->SetSelection(1);
    return list;
}

// Fills the list the same way for both group shots; `expanded` decides only whether the two groups
// with members are opened.
wxWindow* BuildGroupList(wxWindow* parent, bool expanded)
{
    const GalleryArtFolder art;
    auto* list = new GroupListBox(parent, wxID_ANY);
    list->SetBackgroundColour(*wxWHITE);
    // The theme's arrows: down for an open group, right for a closed one.
    list->SetGroupBitmaps(ThemeProvider::Instance()->GetBitmap(ThemeBitmap::GroupExpanded),
                          ThemeProvider::Instance()->GetBitmap(ThemeBitmap::GroupCollapsed));
    list->SetGroupNormalColor(wxColour(245, 245, 245));
    list->SetGroupHilightedColor(ListsHoverColour);
    list->SetGroupBorderColor(wxColour(228, 228, 228));
    list->SetGroupBorderWidth(0, 1, 0, 0);
    list->SetGroupColors(*wxBLACK, wxColour(128, 128, 128));
    list->SetItemSelectedColor(ListsSelectedColour);
    list->SetItemHilightedColor(ListsHoverColour);
    list->SetItemColors(*wxBLACK, wxColour(128, 128, 128));
    list->SetItemStateBitmap(0, ListsSquare(24, wxColour(0, 153, 213)));
    list->SetItemStateBitmap(1, ListsSquare(24, wxColour(170, 170, 170)));
    list->ShowCount(true);

    // The first argument is the key by which AddItem and ExpandGroup name the group later, so
    // groups come before their members and the strings must match. The group "new" gets no
    // members.
    list->AddGroup("team", wxString::FromUTF8("售前客服"), nullptr, true);
    list->AddGroup("friends", wxString::FromUTF8("我的好友"), nullptr, true);
    list->AddGroup("new", wxString::FromUTF8("+   新建分组"), nullptr, false);
    const long first = list->AddItem("team", wxString::FromUTF8("小美"), 0, nullptr, "");
    // Follows the clock of the run, in the same layout as the fixed text of the second item: one
    // time is today's, the other years old.
    list->SetItemTextDesc(first, wxDateTime::Now().Format("%Y-%m-%d %H:%M:%S"));
    list->SetItemTextDescTimeShow(first, true);
    list->SetItemSubText(first, wxString::FromUTF8("亲，有什么可以帮您？"));
    const long second = list->AddItem("team", wxString::FromUTF8("客服小王 with a long name"), 1, nullptr, "");
    list->SetItemTextDesc(second, "2016-06-30 09:05:07");
    list->SetItemTextDescTimeShow(second, true);
    list->AddItem("friends", wxString::FromUTF8("老李"), 0, nullptr, "");
    // True for state 0 and false for any other. The three items are added with 0, 1 and 0, so both
    // answers occur, and the "team" group holds one of each.
    list->SetPartitionFunction([](const GroupListBoxItemBase& item) { return item.GetState() == 0; });
    if (expanded)
    {
        list->ExpandGroup("team");
        list->ExpandGroup("friends");
    }
    // Never started: it is here because the constructor of wxTimerEvent needs a timer to refer to.
    // The event goes straight to the list's handlers instead of waiting for a real tick, and since
    // HandleWindowEvent does not queue it, both locals may go out of scope afterwards.
    wxTimer clock;
    wxTimerEvent tick(clock);
    list->HandleWindowEvent(tick);
    return list;
}

wxWindow* BuildVHeightList(wxWindow* parent)
{
    const GalleryArtFolder art;
    auto* list = new VHeightListBox(parent, wxID_ANY);
    list->SetBackgroundColour(*wxWHITE);
    list->SetItemSelectedColor(ListsSelectedColour);
    list->SetItemHilightedColor(ListsHoverColour);
    list->SetItemColors(*wxBLACK, wxColour(128, 128, 128), *wxRED);
    // As the recent-contacts list sets them.
    list->SetItemPaddings(12, 12, 12, 12, 12, 8);
    list->SetBadgeTextFont(PixelHeightFont::Make("Sans", 10, wxFONTWEIGHT_NORMAL));
    list->SetBadgeTextColor(*wxWHITE);
    list->SetItemStateStarBitmap(0, ListsSquare(10, wxColour(220, 220, 220)));
    list->SetItemStateStarBitmap(1, ListsSquare(10, wxColour(255, 190, 0)));
    list->SetItemStateBitmap(0, ListsSquare(32, wxColour(0, 153, 213)));
    list->SetItemStateBitmap(1, ListsSquare(32, wxColour(170, 170, 170)));
    const char* titles[] = {"王小明", "buyer_2016 with a title too long to fit", "张三", "李四"};
    for (int row = 0; row < 4; ++row)
        list->AddItem(wxString::FromUTF8(titles[row]), row % 2, nullptr);
    // Row 0 carries the time, a badge of 100 and the unread mark; row 2 gets the star, a badge of
    // 7 and the selection. Rows 1 and 3 have nothing beyond what AddItem gave them.
    list->SetItemSubTitleText(0, "2016-06-30 09:05:07");
    list->SetSubTtitleUseTimeShow(0, true);
    list->SetItemSubText(0, wxString::FromUTF8("请问什么时候发货？"));
    list->SetItemSubText(2, wxString::FromUTF8("好的，谢谢"));
    list->SetItemStarState(2, 1);
    list->SetItemBadge(0, 100);
    list->SetHasUnReadMsg(0, true);
    list->SetItemBadge(2, 7);
    list->UpdateItems();
    list->SetSelection(2);
    return list;
}

// A lambda wraps ListsHover because `prepare` is handed the window alone; the point has to lie
// inside the 260 by 240 client area.
const GalleryShotRegistration closeListRows({
    "closelist", "selected-hovered-star-badge-animation", ListsShotSize, BuildCloseList,
    [](wxWindow* list) { ListsHover(list, wxPoint(200, 160)); }});

const GalleryShotRegistration groupListCollapsed({
    "grouplist", "collapsed", ListsShotSize, [](wxWindow* parent) { return BuildGroupList(parent, false); },
    [](wxWindow* list) { ListsHover(list, wxPoint(100, 40)); }});

const GalleryShotRegistration groupListExpanded({
    "grouplist", "expanded-selected-hovered", ListsShotSize,
    [](wxWindow* parent) { return BuildGroupList(parent, true); },
    [](wxWindow* list) {
        // The press comes first, at y = 45; the pointer then moves to y = 90, so the hover ends 45
        // pixels below the pressed point instead of on it.
        wxMouseEvent press(wxEVT_LEFT_DOWN);
        press.SetPosition(wxPoint(100, 45));
        list->HandleWindowEvent(press);
        ListsHover(list, wxPoint(100, 90));
    }});

const GalleryShotRegistration vheightListRows({
    "vheightlist", "selected-hovered-star-badge", ListsShotSize, BuildVHeightList,
    [](wxWindow* list) { ListsHover(list, wxPoint(150, 60)); }});

const GalleryShotRegistration vheightListEmpty({
    "vheightlist", "empty", ListsShotSize,
    [](wxWindow* parent) {
        // No items are added, so the list has only its empty text to show. The empty `prepare`
        // below makes WriteGalleryShot skip the second repaint.
        auto* list = new VHeightListBox(parent, wxID_ANY);
        list->SetBackgroundColour(*wxWHITE);
        list->SetEmptyText(wxString::FromUTF8("暂无最近联系人"));
        return list;
    },
    {}});
}
