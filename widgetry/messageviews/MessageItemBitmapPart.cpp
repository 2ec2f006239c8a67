/*
 * Keeps one inline picture of a chat message, either a still bitmap or an animation player, and
 * handles its layout, painting, clicks and selection. CalculateLines reports the fitted size, then
 * Draw places the picture and stores its rectangle. Hit tests, range selection and animation read
 * that rectangle, so they describe the last draw. Calls that carry a source name leave the part
 * alone unless the name matches its own.
 */
#include "MessageItemBitmapPart.h"

#include "MessageHistoryWindowDrawingArgs.h"

#include <wx/dc.h>
#include <wx/window.h>

#include <algorithm>
#include <climits>

MessageItemBitmapPart::MessageItemBitmapPart(const wxString& source, const wxBitmap& shown, const wxBitmap& full)
    : layoutSize(NaturalSize(shown, full)), source(source), shownBitmap(shown), fullBitmap(full)
{
}

// The full bitmap wins over the shown one, so layout starts from the unscaled size. With neither
// loaded the picture takes no room.
wxSize MessageItemBitmapPart::NaturalSize(const wxBitmap& shown, const wxBitmap& full)
{
    if (full.IsOk())
        return full.GetSize();
    return shown.IsOk() ? shown.GetSize() : wxSize(0, 0);
}

wxSize MessageItemBitmapPart::FitIntoMaximum(const wxSize& size, const wxSize& maximum)
{
    const int maxWidth = maximum.GetWidth();
    const int maxHeight = maximum.GetHeight();
    if (maxWidth <= 0 && maxHeight <= 0)
        return size;
    if (size.GetWidth() <= maxWidth && size.GetHeight() <= maxHeight)
        return size;
    // A limit of zero or less gives ratio 0, which leaves the other side to decide. For 400x300 in
    // 200x200 the ratios are 2 and 1.5, so 2 is used and the result is 200x150.
    const double widthRatio = maxWidth > 0 ? double(size.GetWidth()) / maxWidth : 0;
    const double heightRatio = maxHeight > 0 ? double(size.GetHeight()) / maxHeight : 0;
    const double ratio = std::max(widthRatio, heightRatio);
    // The deciding side takes its limit directly, because dividing and truncating could come out a
    // pixel short.
    const int width = ratio == widthRatio ? maxWidth : int(size.GetWidth() / ratio);
    const int height = ratio == heightRatio ? maxHeight : int(size.GetHeight() / ratio);
    return wxSize(width, height);
}

LineExtents MessageItemBitmapPart::CalculateLines(LayoutDc&, int, int, MessageItemDrawingArgs*,
                                                  MessageHistoryWindowDrawingArgs* windowArgs)
{
    // DrawnSize reads the player's draw size, so the player has to be fitted here before Draw
    // runs.
    if (player)
        player->FitToSize(windowArgs->bitmapMaxSize);
    return {FitIntoMaximum(layoutSize, windowArgs->bitmapMaxSize)};
}

wxSize MessageItemBitmapPart::DrawnSize() const
{
    if (player)
        return wxSize(player->drawWidth, player->drawHeight);
    return shownBitmap.IsOk() ? shownBitmap.GetSize() : wxSize(0, 0);
}

void MessageItemBitmapPart::Draw(PartDrawContext& ctx)
{
    const wxSize size = DrawnSize();
    // A picture already at the left edge stays there even when it is too wide, since wrapping
    // would gain nothing. With left 10, width 200 and x 150, a picture 80 wide would end at 230,
    // past 210, and wraps.
    if (ctx.x != ctx.left && ctx.x + size.GetWidth() > ctx.left + ctx.width)
    {
        ctx.x = ctx.left;
        ctx.top += ctx.LineHeight();
        ++ctx.lineIndex;
    }
    // Set even when nothing is painted, so hit tests and selection also work for a picture that
    // was only placed.
    drawRect = wxRect(wxPoint(ctx.x, ctx.top), size);
    if (wxDC* dc = ctx.dc->Dc())
    {
        // A picture outside the painted area is only placed: a message of many pictures then
        // costs the ones that show. The click mark reaches a pixel past the picture.
        wxRect painted;
        dc->GetClippingBox(painted);
        if (painted.IsEmpty() || painted.Intersects(wxRect(drawRect).Inflate(1)))
            PaintImage(*dc);
    }
    ctx.x += size.GetWidth();
}

void MessageItemBitmapPart::PaintImage(wxDC& dc) const
{
    const bool inverted = selectState == RangeSelected;
    if (player)
        player->Draw(dc, drawRect.x, drawRect.y, inverted);
    else if (shownBitmap.IsOk())
    {
        const wxBitmap picture = ShownForScale(dc.GetContentScaleFactor());
        // The inverted copy is given the scale factor again, because a wxImage made from the
        // pixels would otherwise draw at another size on a scaled display.
        const wxBitmap shown =
            inverted ? wxBitmap(InvertImage(picture.ConvertToImage()), -1, picture.GetScaleFactor()) : picture;
        dc.DrawBitmap(shown, drawRect.GetPosition(), false);
    }
    if (selectState == ClickSelected)
    {
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(drawRect.x - 1, drawRect.y - 1, drawRect.width + 2, drawRect.height + 2);
    }
}

wxBitmap MessageItemBitmapPart::ShownForScale(double) const
{
    return shownBitmap;
}

bool MessageItemBitmapPart::HitTest(const wxPoint& p, int* kind)
{
    if (!drawRect.Contains(p))
        return false;
    // On a miss `kind` keeps its old value, and callers may pass null.
    if (kind)
        *kind = player ? PartHitAnimation : PartHitImage;
    return true;
}

void MessageItemBitmapPart::ReplaceBitmap(const wxString& name, const wxBitmap& shown, const wxBitmap& full)
{
    if (name != source)
        return;
    // drawRect keeps the old size until the next Draw.
    shownBitmap = shown;
    fullBitmap = full;
    layoutSize = NaturalSize(shown, full);
}

bool MessageItemBitmapPart::ReplaceAnimation(const wxString& name, const wxAnimation& animation,
                                             const std::vector<int>& delays)
{
    if (name != source)
        return false;
    if (!player)
        player = std::make_unique<AnimationPlayer>();
    player->SetAnimation(animation, delays);
    // Read after SetAnimation, so the size is that of the new frames. From here on the player
    // takes precedence over the bitmaps in drawing and hit testing.
    layoutSize = wxSize(player->frameWidth, player->frameHeight);
    return true;
}

bool MessageItemBitmapPart::Animate(const wxRect& visible)
{
    // Moves comes first: it guards against a missing player and keeps an animation outside the
    // visible area on its current frame.
    return Moves(visible) && player->Advance();
}

bool MessageItemBitmapPart::Moves(const wxRect& visible) const
{
    return player && drawRect.Intersects(visible);
}

bool MessageItemBitmapPart::Select(const wxPoint& from, const wxPoint& to, LayoutDc&, const wxFont&)
{
    selectState = NotSelected;
    const int top = std::min(from.y, to.y);
    const int bottom = std::max(from.y, to.y);
    const int firstRow = drawRect.y;
    const int lastRow = drawRect.y + drawRect.height - 1;
    // A drag spanning all rows of the picture selects it whatever the x positions are.
    if (top <= firstRow && bottom >= lastRow)
    {
        selectState = RangeSelected;
        return true;
    }
    if (bottom < firstRow || top > lastRow)
        return false;
    const wxPoint& upper = from.y <= to.y ? from : to;
    const wxPoint& lower = from.y <= to.y ? to : from;
    // The band follows text selection: from the left up to the lower point, from the upper point
    // rightwards, or between both points. With rows 100 to 149, a drag from (30,90) to (80,120)
    // gives x 0 to 80, which takes a picture at x 60 but not one at x 100.
    wxRect band;
    if (top < firstRow)
        band = wxRect(wxPoint(0, firstRow), lower);
    else if (bottom > lastRow)
        band = wxRect(upper.x, upper.y, INT_MAX - upper.x, lastRow - upper.y + 1);
    else
        band = wxRect(wxPoint(std::min(from.x, to.x), top), wxPoint(std::max(from.x, to.x), bottom));
    if (!band.Intersects(drawRect))
        return false;
    selectState = RangeSelected;
    return true;
}

void MessageItemBitmapPart::SelectAll()
{
    selectState = RangeSelected;
}

void MessageItemBitmapPart::Unselect()
{
    selectState = NotSelected;
}

void MessageItemBitmapPart::ClickSelect()
{
    if (clickFlags & ClickSelects)
        selectState = ClickSelected;
}

bool MessageItemBitmapPart::HasSelectContent() const
{
    return selectState != NotSelected;
}

wxString MessageItemBitmapPart::GetSelectedText() const
{
    return HasSelectContent() ? GetText() : wxString();
}

wxString MessageItemBitmapPart::GetText() const
{
    return "[img:" + source + "]";
}

void MessageItemBitmapPart::DoMouseLeftDown(const wxMouseEvent&)
{
    if (!mouseLeftDownCallback)
    {
        clickFlags = ClickSelects;
        return;
    }
    // A count of -1 passes here and is never reduced, so the callback runs on every click.
    if (callbackCount == 0 || callbackCount < -1)
        return;
    // The callback may register a new one for this part, so it runs on a copy.
    const Callback callback = mouseLeftDownCallback;
    // The count is settled before the call, so a callback registered from inside it is not
    // overwritten afterwards.
    if (callbackCount == 1)
    {
        mouseLeftDownCallback = nullptr;
        callbackCount = 0;
        clickFlags = ClickSelects;
    }
    else if (callbackCount > 1)
        --callbackCount;
    callback(this);
}

void MessageItemBitmapPart::DoMouseMotion(const wxMouseEvent& event)
{
    auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
    if (window)
        window->SetCursor(clickFlags & ClickRunsCallback ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
}

wxString MessageItemBitmapPart::GetSource() const
{
    return source;
}

void MessageItemBitmapPart::SetMouseLeftDownCallback(const wxString& name, Callback callback, int count,
                                                     bool clickSelect)
{
    if (name != source)
        return;
    mouseLeftDownCallback = std::move(callback);
    callbackCount = count;
    // Tests the member because the parameter has been moved from. Without a callback, clicks
    // select whatever `clickSelect` says.
    if (!mouseLeftDownCallback)
        clickFlags = ClickSelects;
    else
        clickFlags = ClickRunsCallback | (clickSelect ? ClickSelects : 0);
}

bool MessageItemBitmapPart::GetReplaceBitmapSizeType(const wxString& name, int& value) const
{
    if (name != source)
        return false;
    value = replaceBitmapSizeType;
    return true;
}

void MessageItemBitmapPart::SetReplaceBitmapSizeType(const wxString& name, int value)
{
    if (name == source)
        replaceBitmapSizeType = value;
}
