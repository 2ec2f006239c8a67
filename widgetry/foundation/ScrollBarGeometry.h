#pragma once

#include <wx/gdicmn.h>

// The drawn vertical scroll bar of an owner-drawn view, as pure arithmetic over the view's
// sizes: where the arrows, track and thumb lie, what a point hits, and how far the wheel,
// a line, a page and a thumb drag move the content.
class ScrollBarGeometry
{
public:
    // Parts of the bar, as answered by hit tests.
    enum ScrollbarPart
    {
        PartNone = 0,
        PartLineUp = 1,
        PartLineDown = 2,
        PartThumb = 3,
        PartPageUp = 4,
        PartPageDown = 5
    };

    // The four margins of SetScrollBarMargin, in its order: the first two stay free at the
    // right edge beyond the bar, the last two above and below the arrows.
    struct Margins
    {
        int right1 = 0;
        int right2 = 0;
        int top = 0;
        int bottom = 0;
    };

    static constexpr int BarWidth = 12;
    static constexpr int ArrowSize = 12;
    static constexpr int ThumbWidth = 10;
    static constexpr int MinThumbLength = 12;
    static constexpr int TrackRadius = 5;
    static constexpr int LineStep = 30;

    // `virtualHeight` as the window reports it: never below the client height.
    ScrollBarGeometry(int contentWidth, const wxSize& clientSize, int virtualHeight, int scrollY,
                      const Margins& margins);

    // The width left to the content when the bar shows.
    static int NarrowContentWidth(int clientWidth, const Margins& margins);
    // The offset change of a wheel event: one whole notch is one line, a partial notch nothing.
    static int WheelDelta(int rotation, int wheelDelta);
    static int PageStep(int clientHeight);

    bool Shows() const;
    // The column the bar fills, between the top and bottom margins.
    wxRect Column() const;
    wxRect UpArrowCell() const;
    wxRect DownArrowCell() const;
    wxRect Track() const;
    wxRect Thumb() const;
    // `thumbRect` is the thumb as last drawn, which is what the user saw.
    int HitTest(const wxPoint& point, const wxRect& thumbRect) const;
    // The offset after the pointer moved by `pointerDelta` while dragging a thumb of
    // `thumbLength`, clamped to the scrollable range.
    int DragTarget(int pointerDelta, int thumbLength) const;

private:
    int TrackLength() const;

    int contentWidth;
    wxSize client;
    int virtualHeight;
    int scrollY;
    Margins margins;
};
