/*
 * Draws a button on its owner's surface and turns the owner's mouse events into state changes and
 * a click callback. Motion switches between Normal and Hover, a press sets Pressed, and a release
 * over the button runs the callback. The mouse methods return whether the point lies in the
 * button's rectangle, and false while it is hidden. A change of look only invalidates that
 * rectangle on the parent, whose paint code has to call Draw.
 */
#include "BitmapButtonOwn.h"

#include "ScaledBitmap.h"

#include <wx/dc.h>
#include <wx/window.h>

#include <utility>

namespace
{
const wxSize ButtonOwnSizeWithoutImage(50, 25);
}

BitmapButtonOwn::BitmapButtonOwn(wxWindow* parent, int x, int y, wxString tooltip)
    : parent(parent), tooltip(std::move(tooltip)), offsetX(x), offsetY(y)
{
}

void BitmapButtonOwn::SetClickCallback(const std::function<void()>& callback)
{
    clickCallback = callback;
}

void BitmapButtonOwn::Show(bool show)
{
    if (show == shown)
        return;
    shown = show;
    Repaint(false);
}

wxSize BitmapButtonOwn::GetSize() const
{
    // The normal image alone sets the size, for drawing and hit tests in all states.
    return normalImage.IsOk() ? normalImage.GetSize() : ButtonOwnSizeWithoutImage;
}

wxRect BitmapButtonOwn::GetRect() const
{
    return wxRect(wxPoint(x, y), GetSize());
}

void BitmapButtonOwn::Draw(wxDC& dc)
{
    if (!shown)
        return;
    // Normal and Pressed share these defaults; only Hover and Disabled have a look of their own.
    const wxBitmap* image = &normalImage;
    const wxColour* colour = &normalTextColour;
    if (state == Hover)
    {
        image = &hoverImage;
        colour = &hoverTextColour;
    }
    else if (state == Disabled)
    {
        image = &disabledImage;
        colour = &disabledTextColour;
    }
    if (image->IsOk())
        ScaledBitmap::Draw(dc, *image, x, y, true);
    if (label.empty())
        return;
    wxDCFontChanger fontChanger(dc, font.IsOk() ? font : dc.GetFont());
    wxDCTextColourChanger colourChanger(dc, colour->IsOk() ? *colour : DefaultLabelColour);
    dc.DrawLabel(label, GetRect(), wxALIGN_CENTER);
}

bool BitmapButtonOwn::ProcessMouseMotion(const wxPoint& pt)
{
    if (!shown)
        return false;
    const bool hit = GetRect().Contains(pt);
    // A pressed button stays Pressed while the pointer moves off it; only the release ends that
    // state.
    if (state == Disabled || state == Pressed)
    {
        if (hit && parent->GetToolTipText().empty())
            parent->SetToolTip(tooltip);
        return hit;
    }
    const int before = state;
    if (!hit)
        state = Normal;
    else if (state != Hover)
    {
        // Set only on entering, not on each motion, because the tooltip belongs to the parent
        // window.
        parent->SetToolTip(tooltip);
        state = Hover;
    }
    if (state != before)
        Repaint(false);
    return hit;
}

bool BitmapButtonOwn::ProcessMouseLeftDown(const wxPoint& pt)
{
    if (!shown)
        return false;
    const bool hit = GetRect().Contains(pt);
    if (hit && state != Disabled)
    {
        state = Pressed;
        Repaint(true);
    }
    return hit;
}

bool BitmapButtonOwn::ProcessMouseLeftUp(const wxPoint& pt)
{
    if (!shown)
        return false;
    const bool hit = GetRect().Contains(pt);
    // A disabled button still reports the hit but neither changes state nor runs the callback.
    if (state == Disabled)
        return hit;
    const int before = state;
    state = hit ? Hover : Normal;
    if (state != before)
        Repaint(true);
    // Any release over the button counts, wherever the press began: the toolbar's owner feeds
    // releases only while its own press is going on.
    if (hit && clickCallback)
        clickCallback();
    return hit;
}

void BitmapButtonOwn::Repaint(bool erase)
{
    parent->RefreshRect(GetRect(), erase);
}
