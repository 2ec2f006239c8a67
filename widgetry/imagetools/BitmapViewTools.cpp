/*
 * Builds the toolbar's buttons from theme pictures and passes layout, drawing and mouse events on
 * to them. The constructor gives each button a fixed offset from the toolbar's corner; Layout
 * turns the offsets into window positions and must run again after each resize, before drawing or
 * hit testing. The buttons are visited in the order of their keys.
 */
#include "BitmapViewTools.h"

#include "BitmapButtonOwn.h"
#include "ScaledBitmap.h"
#include "ThemeProvider.h"

#include <wx/dc.h>

namespace
{
// Without a theme picture the result is an invalid bitmap; Save and Copy use this for their
// disabled state.
wxBitmap ThemeImage(std::optional<ThemeBitmap> bitmap)
{
    return bitmap ? ThemeProvider::Instance()->GetBitmap(*bitmap) : wxBitmap();
}
}

BitmapViewTools::BitmapViewTools(wxWindow* viewer) : viewer(viewer), background(ThemeImage(ThemeBitmap::ViewerToolbar))
{
    // Without a background the size stays zero, and Layout then puts the corner at the window's
    // middle.
    if (background.IsOk())
        size = background.GetSize();
    AddButton(ActualSizeKey, "查看原图", {18, 10}, ThemeBitmap::ViewerOriginalSizeNormal,
              ThemeBitmap::ViewerOriginalSizeHover, ThemeBitmap::ViewerOriginalSizeDisabled, BitmapButtonOwn::Disabled);
    AddButton(TurnLeftKey, "逆时针旋转", {58, 10}, ThemeBitmap::ViewerTurnLeftNormal, ThemeBitmap::ViewerTurnLeftHover,
              ThemeBitmap::ViewerTurnLeftDisabled, BitmapButtonOwn::Normal);
    AddButton(TurnRightKey, "顺时针旋转", {98, 10}, ThemeBitmap::ViewerTurnRightNormal,
              ThemeBitmap::ViewerTurnRightHover, ThemeBitmap::ViewerTurnRightDisabled, BitmapButtonOwn::Normal);
    // The separator is a disabled button with one picture for all its states, so it looks the same
    // in each.
    AddButton(SeparatorKey, "", {128, 10}, ThemeBitmap::ViewerSeparator, ThemeBitmap::ViewerSeparator,
              ThemeBitmap::ViewerSeparator, BitmapButtonOwn::Disabled);
    AddButton(SaveKey, "另存为", {158, 10}, ThemeBitmap::ViewerSaveNormal, ThemeBitmap::ViewerSaveHover, std::nullopt,
              BitmapButtonOwn::Normal);
    AddButton(CopyKey, "复制", {195, 10}, ThemeBitmap::ViewerCopyNormal, ThemeBitmap::ViewerCopyHover, std::nullopt,
              BitmapButtonOwn::Normal);
}

BitmapViewTools::~BitmapViewTools()
{
    for (auto& entry : buttons)
        delete entry.second;
}

void BitmapViewTools::AddButton(int key, const char* tooltip, const wxPoint& offset, ThemeBitmap normal,
                                ThemeBitmap hover, std::optional<ThemeBitmap> disabled, int state)
{
    auto* button = new BitmapButtonOwn(viewer, offset.x, offset.y, wxString::FromUTF8(tooltip));
    button->normalImage = ThemeImage(normal);
    button->hoverImage = ThemeImage(hover);
    button->disabledImage = ThemeImage(disabled);
    button->state = state;
    // The map owns the button. Each key must be added once, as a second button would replace the
    // first without deleting it.
    buttons[key] = button;
}

BitmapButtonOwn* BitmapViewTools::GetButton(int key) const
{
    const auto found = buttons.find(key);
    return found == buttons.end() ? nullptr : found->second;
}

// Centres the bar 2 pixels above the bottom edge. With a 240 by 40 background in a 600 by 400
// window the corner is 180, 358, and a button at offset 158, 10 lands at 338, 368.
void BitmapViewTools::Layout(int width, int height)
{
    x = width / 2 - size.x / 2;
    y = height - size.y - 2;
    for (auto& entry : buttons)
    {
        entry.second->x = x + entry.second->offsetX;
        entry.second->y = y + entry.second->offsetY;
    }
}

void BitmapViewTools::Draw(wxDC& dc)
{
    if (!shown)
        return;
    if (background.IsOk())
        ScaledBitmap::Draw(dc, background, x, y, true);
    for (auto& entry : buttons)
        entry.second->Draw(dc);
}

bool BitmapViewTools::ProcessMouseMotion(const wxPoint& pt)
{
    if (!shown)
        return false;
    bool hit = false;
    for (auto& entry : buttons)
        hit = entry.second->ProcessMouseMotion(pt) || hit;
    return hit;
}

bool BitmapViewTools::ProcessMouseLeftDown(const wxPoint& pt)
{
    if (!shown)
        return false;
    // The first button to take the press ends the search.
    for (auto& entry : buttons)
        if (entry.second->ProcessMouseLeftDown(pt))
            return true;
    return false;
}

bool BitmapViewTools::ProcessMouseLeftUp(const wxPoint& pt)
{
    if (!shown)
        return false;
    for (auto& entry : buttons)
        if (entry.second->ProcessMouseLeftUp(pt))
            return true;
    return false;
}
