/*
 * Sizes one editor image, paints it and answers mouse and selection queries about it.
 * CalculateLines reports the size to the layout, and Draw, run after it, places the image on its
 * line and records imageRect and slotRect. The caret, hit and animation methods read those
 * rectangles, so their answers describe the last Draw. A still picture comes from displayBitmap,
 * while an item with a player takes its drawn size and frames from the player.
 */
#include "MessageEditCtrlBitmapItem.h"

#include "AnimationPlayer.h"
#include "EditDrawContext.h"
#include "LayoutDc.h"
#include "MessageEditCtrlData.h"
#include "MessageEditCtrlTextItem.h"
#include "MessageEditDataObject.h"
#include "PastedPicture.h"

#include <wx/dc.h>
#include <wx/image.h>

#include <algorithm>
#include <climits>

MessageEditCtrlBitmapItem::MessageEditCtrlBitmapItem(int kind) : kind(kind) {}

// Defined here because unique_ptr needs the complete AnimationPlayer to delete it, and the header
// only declares that class.
MessageEditCtrlBitmapItem::~MessageEditCtrlBitmapItem() = default;

// Shrinks by the larger of the two ratios, so that both sides fit and the proportions stay. For
// 400x100 in 200x200 the ratios are 2 and 0.5, so the result is 200 by 100 / 2 = 50. Fractions are
// cut off.
wxSize MessageEditCtrlBitmapItem::FitSize(const wxSize& size, const wxSize& maximum)
{
    const int w = size.x, h = size.y, maxW = maximum.x, maxH = maximum.y;
    if ((maxW <= 0 && maxH <= 0) || (w <= maxW && h <= maxH))
        return size;
    const double rw = maxW > 0 ? static_cast<double>(w) / maxW : 0.0;
    const double rh = maxH > 0 ? static_cast<double>(h) / maxH : 0.0;
    if (rw >= rh)
        return wxSize(maxW, static_cast<int>(h / rw));
    return wxSize(static_cast<int>(w / rh), maxH);
}

wxBitmap MessageEditCtrlBitmapItem::ScaleBitmapToFit(const wxBitmap& bitmap, const wxSize& maximum)
{
    if (!bitmap.IsOk())
        return bitmap;
    const wxSize fitted = FitSize(bitmap.GetSize(), maximum);
    if (fitted == bitmap.GetSize())
        return bitmap.GetSubBitmap(wxRect(bitmap.GetSize()));
    // A 1000x2 picture in 200x200 gets a height of 2 / 5, cut to 0. The result is then an invalid
    // bitmap, which callers must test with IsOk.
    if (fitted.x <= 0 || fitted.y <= 0)
        return wxBitmap();
    return wxBitmap(bitmap.ConvertToImage().Scale(fitted.x, fitted.y, wxIMAGE_QUALITY_HIGH));
}

wxBitmap MessageEditCtrlBitmapItem::DisplayedForScale(double) const
{
    return displayBitmap;
}

wxBitmap MessageEditCtrlBitmapItem::InvertBitmap(const wxBitmap& bitmap)
{
    if (!bitmap.IsOk())
        return bitmap;
    wxImage image = bitmap.ConvertToImage();
    unsigned char* rgb = image.GetData();
    const size_t bytes = static_cast<size_t>(image.GetWidth()) * image.GetHeight() * 3;
    for (size_t i = 0; i < bytes; ++i)
        rgb[i] = static_cast<unsigned char>(255 - rgb[i]);
    return wxBitmap(image, -1, bitmap.GetScaleFactor());
}

LineExtents MessageEditCtrlBitmapItem::CalculateLines(LayoutDc&, int, int, MessageEditCtrlData& style)
{
    const wxSize fitted = FitSize(displaySize, style.bitmapSize);
    if (player)
        player->FitToSize(style.bitmapSize);
    // A single segment tells the layout that the image cannot be broken over lines. The 2 extra
    // pixels match the step Draw makes after the image; if they differed, layout and drawing would
    // wrap at different places.
    return LineExtents{wxSize(fitted.x + 2, fitted.y)};
}

wxSize MessageEditCtrlBitmapItem::DrawnSize() const
{
    if (player)
        return wxSize(player->drawWidth, player->drawHeight);
    return displaySize;
}

void MessageEditCtrlBitmapItem::Draw(EditDrawContext& ctx)
{
    const wxSize size = DrawnSize();
    const int lineCount = static_cast<int>(ctx.lineHeights.size());
    // Repeats the wrap test of the layout: with left 5, width 300, x 205 and an image 100 wide,
    // 305 < 307 moves it to the next line. An image at the left edge stays, as a new line gives it
    // no more room.
    if (ctx.x != ctx.left && ctx.left + ctx.width < ctx.x + size.x + 2 && ctx.lineIndex + 1 < lineCount)
    {
        ctx.top += ctx.lineHeights[ctx.lineIndex];
        ++ctx.lineIndex;
        ctx.x = ctx.left;
    }
    const int lineHeight = ctx.lineIndex < lineCount ? ctx.lineHeights[ctx.lineIndex] : size.y;
    const int imageTop = ctx.top + lineHeight - size.y;
    // Both rectangles are set before Paint, which may return early, so caret and hit tests also
    // work for an image that was not painted.
    imageRect = wxRect(ctx.x, imageTop, size.x, size.y);
    slotRect = wxRect(ctx.x, ctx.top, size.x, lineHeight);
    Paint(ctx, imageTop, size);
    ctx.x += size.x + 2;
}

void MessageEditCtrlBitmapItem::Paint(EditDrawContext& ctx, int imageTop, const wxSize& size) const
{
    wxDC* dc = ctx.dc.Dc();
    if (!dc)
        return;
    // Outside the painted area nothing of the picture, its frame or the caret beside it shows.
    wxRect painted;
    dc->GetClippingBox(painted);
    if (!painted.IsEmpty() && !painted.Intersects(wxRect(imageRect.x, imageTop, size.x, size.y).Inflate(1)))
        return;
    const bool inverted = selectState == Selected;
    if (player)
        player->Draw(*dc, imageRect.x, imageTop, inverted);
    else if (displayBitmap.IsOk())
    {
        const wxBitmap picture = DisplayedForScale(dc->GetContentScaleFactor());
        dc->DrawBitmap(inverted ? InvertBitmap(picture) : picture, imageRect.x, imageTop, true);
    }
    if (selectState == Framed)
    {
        dc->SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SOLID));
        dc->SetBrush(*wxTRANSPARENT_BRUSH);
        dc->DrawRectangle(imageRect.x - 1, imageTop - 1, size.x + 2, size.y + 2);
    }
    if (ctx.drawCaret && caret >= 0)
    {
        const int caretX = caret == 0 ? imageRect.x - 1 : imageRect.x + size.x;
        dc->SetPen(*wxBLACK_PEN);
        dc->DrawLine(caretX, imageTop, caretX, imageTop + size.y);
    }
}

void MessageEditCtrlBitmapItem::SetCaretAtMousePosition(const wxPoint& p, LayoutDc&, const wxFont&, bool)
{
    SetCaretPosition(p.x > slotRect.x + slotRect.width - 1 ? 1 : 0);
}

void MessageEditCtrlBitmapItem::GetCaretPoint(wxPoint& point, int& height) const
{
    point = wxPoint(caret == 0 ? imageRect.x - 1 : imageRect.x + imageRect.width, imageRect.y);
    height = imageRect.height;
}

bool MessageEditCtrlBitmapItem::IsOnLine(int y) const
{
    return slotRect.y <= y && y <= slotRect.y + slotRect.height - 1;
}

std::shared_ptr<MessageEditCtrlItemBase> MessageEditCtrlBitmapItem::Split()
{
    if (caret < 0)
        return nullptr;
    // An image cannot be cut in two, so it gives up the caret to a new empty text. A caller that
    // needs the caret's side must read it before this call.
    caret = -1;
    auto empty = std::make_shared<MessageEditCtrlTextItem>();
    empty->caret = 0;
    return empty;
}

// Treats the drag like a text selection: an image whose rows it spans entirely is selected
// wherever x lies, one with no rows in it is not, and for a partial overlap a region decides. For
// an image on rows 10 to 29, a drag from (50, 0) to (30, 15) gives the region (0, 10) to (30, 15),
// since a selection coming from above covers the line from its left edge.
bool MessageEditCtrlBitmapItem::Select(const wxPoint& from, const wxPoint& to, LayoutDc&, const wxFont&)
{
    selectState = NotSelected;
    const int top = std::min(from.y, to.y);
    const int bottom = std::max(from.y, to.y);
    const int y0 = imageRect.y;
    const int y1 = imageRect.y + imageRect.height - 1;
    if (top <= y0 && y1 <= bottom)
        selectState = Selected;
    if (bottom < y0 || y1 < top)
        return selectState != NotSelected;
    const wxPoint& upper = from.y <= to.y ? from : to;
    const wxPoint& lower = from.y <= to.y ? to : from;
    wxRect region;
    if (top < y0 && bottom <= y1)
        region = wxRect(wxPoint(0, y0), lower);
    else if (top >= y0 && bottom > y1)
        region = wxRect(upper, wxPoint(INT_MAX - 1, y1));
    else
        region = wxRect(upper, lower);
    if (region.Intersects(imageRect))
        selectState = Selected;
    return selectState != NotSelected;
}

void MessageEditCtrlBitmapItem::CollapseSelection(bool toStart)
{
    if (selectState != NotSelected)
        caret = toStart ? 0 : 1;
}

bool MessageEditCtrlBitmapItem::HitTest(const wxPoint& p, int& hitKind) const
{
    if (imageRect.Contains(p))
    {
        hitKind = GetHitKind();
        return true;
    }
    hitKind = 0;
    return false;
}

int MessageEditCtrlBitmapItem::GetHitKind() const
{
    return player ? 4 : 2;
}

wxString MessageEditCtrlBitmapItem::GetMessageText() const
{
    return "[img:" + remoteName + "]";
}

bool MessageEditCtrlBitmapItem::Animate(const wxRect& visible)
{
    // Moves comes first: it makes sure that there is a player, and an image out of view does not
    // advance.
    return Moves(visible) && player->Advance();
}

bool MessageEditCtrlBitmapItem::Moves(const wxRect& visible) const
{
    return player && imageRect.Intersects(visible);
}

void MessageEditCtrlBitmapItem::SetAnimation(const wxAnimation& animation)
{
    if (!player)
        player = std::make_unique<AnimationPlayer>();
    delays.clear();
    for (unsigned int i = 0; i < animation.GetFrameCount(); ++i)
        delays.push_back(animation.GetDelay(i));
    player->SetAnimation(animation, delays);
    displaySize = wxSize(player->frameWidth, player->frameHeight);
}

wxBitmap MessageEditCtrlBitmapItem::GetFullBitmap() const
{
    if (kind != LocalKind || fullBitmap.IsOk())
        return fullBitmap;
    const PastedPicture picture = PastedPicture::FromFile(localPath);
    return picture.IsStill() ? wxBitmap(picture.still) : displayBitmap;
}

void MessageEditCtrlBitmapItem::GetAnimation(wxAnimation& animation, std::vector<int>& frameDelays) const
{
    if (!player)
        return;
    animation = player->GetAnimation();
    frameDelays = delays;
}

wxString MessageEditCtrlBitmapItem::WriteToDataObject(MessageEditDataObject& obj) const
{
    if (selectState == NotSelected)
        return wxString();
    if (kind == LocalKind)
        obj.AppendString(localPath, MessageEditDataObject::LocalImageRecord);
    else if (kind == MemoryKind)
        obj.AppendBitmap(fullBitmap);
    else if (kind == RemoteKind)
        obj.AppendString(remoteName, MessageEditDataObject::RemoteImageRecord);
    return wxString();
}
