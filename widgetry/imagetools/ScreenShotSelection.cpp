/*
 * Keeps the marked rectangle as two free corners, start and end, and derives the ordered, clamped
 * rect and its eight handles from them in Arrange. Press picks the drag mode from the last hit
 * kind, Track applies it, and Release ends it and tests the hit again for the next press. Methods
 * that change a corner must call Arrange afterwards, or have their caller do so, since painting
 * and hit tests read only the derived values.
 */
#include "ScreenShotSelection.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace
{
const wxSize SelectionHandleSize(5, 5);

// Which corner coordinates a handle drag writes, by dragged part 0..7.
struct SelectionDraggedCoordinates
{
    bool startX;
    bool startY;
    bool endX;
    bool endY;
};

// Part numbers are not handle numbers: part 2 writes both start coordinates, wherever that corner
// lies, while handle 2 is the top right one.
constexpr SelectionDraggedCoordinates SelectionPartCoordinates[ScreenShotSelection::HandleCount] = {
    {true, false, false, false}, // 0
    {false, true, false, false}, // 1
    {true, true, false, false},  // 2
    {false, false, true, false}, // 3
    {false, false, false, true}, // 4
    {false, false, true, true},  // 5
    {true, false, false, true},  // 6
    {false, true, true, false},  // 7
};
}

void ScreenShotSelection::Reset(const wxSize& screenSize)
{
    screen = screenSize;
    start = wxPoint(0, 0);
    end = wxPoint(screen.x, screen.y);
    started = drawing = selected = false;
    Arrange();
}

void ScreenShotSelection::Press(const wxPoint& pt)
{
    if (selected)
    {
        // The hit kind comes from the last motion or release, not from this press.
        if (hitKind == NoHit)
            dragMode = NotDragging;
        else if (hitKind == InsideHit)
        {
            // Keeps the grip point fixed: with start 100,100 and a press at 150,120 the offset is
            // -50,-20, so motion to 160,130 puts start at 110,110.
            startOffset = start - pt;
            endOffset = end - pt;
            dragMode = Moving;
        }
        else
        {
            dragMode = Resizing;
            ChooseDraggedPart();
        }
    }
    // The rectangle is dragged out once per capture: later presses never move the start.
    if (!started)
    {
        started = drawing = true;
        start = pt;
    }
    Arrange();
}

void ScreenShotSelection::DrawTo(const wxPoint& pt)
{
    selected = true;
    end = pt;
    Arrange();
}

void ScreenShotSelection::StopDrawing()
{
    drawing = false;
}

void ScreenShotSelection::Track(const wxPoint& pt)
{
    if (dragMode == NotDragging)
        HitTest(pt);
    else if (dragMode == Moving)
        Move(pt);
    else
        Resize(pt);
    Arrange();
}

void ScreenShotSelection::Release(const wxPoint& pt)
{
    // A click without a drag leaves the whole screen selected.
    if (!selected)
        start = wxPoint(0, 0);
    // end still holds the screen's far corner from Reset, as it moves only once something is
    // selected.
    drawing = false;
    dragMode = NotDragging;
    draggedPart = NoDraggedPart;
    Arrange();
    // Must follow Arrange, whose rect and handles it reads.
    HitTest(pt);
}

void ScreenShotSelection::Leave()
{
    drawing = false;
}

wxRect ScreenShotSelection::ClampForCut()
{
    start = Clamped(start);
    end = Clamped(end);
    Arrange();
    return rect;
}

wxPoint ScreenShotSelection::Clamped(const wxPoint& pt) const
{
    // The upper bound is the size itself, not size - 1: corners are edges, so 0 to 1920 gives the
    // full width of 1920.
    return wxPoint(std::clamp(pt.x, 0, screen.x), std::clamp(pt.y, 0, screen.y));
}

// Clamps copies and leaves start and end alone. A rectangle moved to 1800..2000 on a 1920 wide
// screen shows 120 wide and regains its 200 when moved back, unless ClampForCut came between.
void ScreenShotSelection::Arrange()
{
    const wxPoint a = Clamped(start);
    const wxPoint b = Clamped(end);
    rect = wxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x), std::abs(a.y - b.y));
    const int half = (SelectionHandleSize.x + 1) / 2;
    const int x = rect.x;
    const int y = rect.y;
    const int w = rect.width;
    const int h = rect.height;
    // Fills the top row 0 to 2 and the bottom row 5 to 7. Halving rounds down, so at width 101 the
    // third handle is set from 100, but its 5 pixels still cover the corner at 101.
    for (int i = 0; i < 3; ++i)
    {
        handles[i] = wxRect(wxPoint(x + i * (w / 2) - half, y - half), SelectionHandleSize);
        handles[5 + i] = wxRect(wxPoint(x + i * (w / 2) - half, y + h - half), SelectionHandleSize);
    }
    handles[3] = wxRect(wxPoint(x - half, y + h / 2 - half), SelectionHandleSize);
    handles[4] = wxRect(wxPoint(x + w - half, y + h / 2 - half), SelectionHandleSize);
}

void ScreenShotSelection::HitTest(const wxPoint& pt)
{
    hitKind = NoHit;
    // Handles go before the inside because they overlap it; where they overlap each other, the
    // lowest number wins.
    for (int handle = 0; handle < HandleCount; ++handle)
    {
        if (handles[handle].Contains(pt))
        {
            hitKind = handle;
            return;
        }
    }
    if (rect.Contains(pt))
        hitKind = InsideHit;
}

// Takes the first candidate point inside the hit handle. Drawn from 300,200 back to 100,50, the
// top left handle 0 contains end, so part 5 is chosen and the drag writes end.
void ScreenShotSelection::ChooseDraggedPart()
{
    // The handles sit on the ordered rectangle while the parts name the corners as made, so a
    // handle finds which coordinates it moves whichever way the rectangle was drawn.
    const int mx = start.x + (end.x - start.x + 1) / 2;
    const int my = start.y + (end.y - start.y + 1) / 2;
    const std::pair<wxPoint, int> candidates[] = {
        {{start.x, end.y}, 6}, {{end.x, start.y}, 7}, {{mx, start.y}, 1}, {{mx, end.y}, 4},
        {{start.x, my}, 0},    {{end.x, my}, 3},      {{start.x, start.y}, 2}, {{end.x, end.y}, 5},
    };
    const wxRect& hit = handles[hitKind];
    for (const auto& [point, part] : candidates)
    {
        if (hit.Contains(point))
        {
            draggedPart = part;
            return;
        }
    }
}

void ScreenShotSelection::Resize(const wxPoint& pt)
{
    // No candidate point lay in the pressed handle, so there is no coordinate to write.
    if (draggedPart == NoDraggedPart)
        return;
    const SelectionDraggedCoordinates& part = SelectionPartCoordinates[draggedPart];
    if (part.startX)
        start.x = pt.x;
    if (part.startY)
        start.y = pt.y;
    if (part.endX)
        end.x = pt.x;
    if (part.endY)
        end.y = pt.y;
}

void ScreenShotSelection::Move(const wxPoint& pt)
{
    start = pt + startOffset;
    end = pt + endOffset;
}
