/*
 * Computes where the parts of a drawn scroll bar lie and how far input moves the content, without
 * touching a window. An object is a snapshot of sizes and one offset, so a change of either needs
 * a new object. Thumb maps the offset onto the track, and DragTarget maps pointer travel back to
 * an offset.
 */
#include "ScrollBarGeometry.h"

#include <algorithm>

ScrollBarGeometry::ScrollBarGeometry(int contentWidth, const wxSize& clientSize, int virtualHeight,
                                     int scrollY, const Margins& margins)
    : contentWidth(contentWidth), client(clientSize), virtualHeight(virtualHeight),
      scrollY(scrollY), margins(margins)
{
}

int ScrollBarGeometry::NarrowContentWidth(int clientWidth, const Margins& margins)
{
    return clientWidth - margins.right1 - margins.right2 - BarWidth;
}

int ScrollBarGeometry::WheelDelta(int rotation, int wheelDelta)
{
    if (wheelDelta == 0)
        return 0;
    // Integer division drops partial notches, and the sign turns because rotating up lowers the
    // offset: 240 with a delta of 120 gives -60, and 100 gives 0.
    return -(rotation / wheelDelta) * LineStep;
}

int ScrollBarGeometry::PageStep(int clientHeight)
{
    // One line less than the view, so a line of the old page stays visible.
    return clientHeight - LineStep;
}

bool ScrollBarGeometry::Shows() const
{
    return client.GetHeight() < virtualHeight;
}

wxRect ScrollBarGeometry::Column() const
{
    return wxRect(contentWidth, margins.top, BarWidth, client.GetHeight() - margins.top - margins.bottom);
}

wxRect ScrollBarGeometry::UpArrowCell() const
{
    return wxRect(contentWidth, margins.top, ArrowSize, ArrowSize);
}

wxRect ScrollBarGeometry::DownArrowCell() const
{
    return wxRect(contentWidth, client.GetHeight() - margins.bottom - ArrowSize, ArrowSize, ArrowSize);
}

int ScrollBarGeometry::TrackLength() const
{
    return client.GetHeight() - margins.top - margins.bottom - 2 * ArrowSize;
}

wxRect ScrollBarGeometry::Track() const
{
    return wxRect(contentWidth, margins.top + ArrowSize, BarWidth, TrackLength());
}

wxRect ScrollBarGeometry::Thumb() const
{
    const int track = TrackLength();
    // Needs a virtualHeight above zero. With no margins, a client height of 324 and a content of
    // 1200, the track is 300 and the thumb 81; the last offset, 876, puts it at 219, exactly the
    // track's end.
    int length = static_cast<int>(static_cast<double>(track) * client.GetHeight() / virtualHeight);
    length = std::max(length, MinThumbLength);
    int offset = static_cast<int>(static_cast<double>(track) * scrollY / virtualHeight);
    // A thumb raised to the minimum length would run past the track near the end, so its offset is
    // capped.
    offset = std::min(offset, track - length);
    return wxRect(contentWidth + 1, margins.top + ArrowSize + offset, ThumbWidth, length);
}

int ScrollBarGeometry::HitTest(const wxPoint& point, const wxRect& thumbRect) const
{
    if (!Shows())
        return PartNone;
    // The arrows answer at the very top and bottom of the client area, margins or not.
    if (wxRect(contentWidth, 0, ArrowSize, ArrowSize).Contains(point))
        return PartLineUp;
    if (wxRect(contentWidth, client.GetHeight() - ArrowSize, ArrowSize, ArrowSize).Contains(point))
        return PartLineDown;
    if (thumbRect.Contains(point))
        return PartThumb;
    // Arrows and thumb have answered by now, so what remains beside the thumb, right margins
    // included, pages up above its top and down otherwise.
    if (point.x >= contentWidth && point.x <= client.GetWidth())
        return point.y >= thumbRect.GetTop() ? PartPageDown : PartPageUp;
    return PartNone;
}

int ScrollBarGeometry::DragTarget(int pointerDelta, int thumbLength) const
{
    // Dragging a thumb of 81 by its full travel of 219 in a client height of 324 moves a content
    // of 1200 by its whole range, 876. Without travel or range the offset stays as it is.
    const int range = virtualHeight - client.GetHeight();
    const int travel = client.GetHeight() - thumbLength - 2 * ArrowSize;
    if (travel <= 0 || range <= 0)
        return scrollY;
    const int target =
        scrollY + static_cast<int>(static_cast<double>(pointerDelta) / travel * range);
    return std::clamp(target, 0, range);
}
