#pragma once

#include <wx/gdicmn.h>

#include <array>

// The rectangle the user marks on the frozen screen: the two corners as made (unordered, so a
// handle can be dragged across the opposite edge), the handles, the hit kind and the drag in
// progress. No window: the capture dialog feeds it the mouse and paints what it answers.
class ScreenShotSelection
{
public:
    static constexpr int HandleCount = 8;
    // Hit kinds beside the handles 0..7.
    static constexpr int InsideHit = 8;
    static constexpr int NoHit = 9;
    enum DragMode
    {
        Resizing = 0,
        Moving = 1,
        NotDragging = 2,
    };
    static constexpr int NoDraggedPart = 8;

    // Before the first press the whole screen is the selection.
    void Reset(const wxSize& screen);

    void Press(const wxPoint& pt);
    // Motion with the button held during the first drag.
    void DrawTo(const wxPoint& pt);
    // The first drag ended without a release reaching the window.
    void StopDrawing();
    // Motion once a rectangle exists: hit test, move or resize, by the drag mode.
    void Track(const wxPoint& pt);
    void Release(const wxPoint& pt);
    void Leave();

    // Clamps the corners into the screen for good and answers the ordered rectangle to cut; it
    // may be empty.
    wxRect ClampForCut();

    bool IsStarted() const { return started; }
    bool IsDrawing() const { return drawing; }
    bool IsSelected() const { return selected; }
    int GetHitKind() const { return hitKind; }
    int GetDragMode() const { return dragMode; }
    int GetDraggedPart() const { return draggedPart; }
    wxPoint GetStart() const { return start; }
    wxPoint GetEnd() const { return end; }
    wxSize GetScreenSize() const { return screen; }
    // Ordered and clamped into the screen, as painted.
    wxRect GetRect() const { return rect; }
    wxRect GetHandle(int handle) const { return handles[handle]; }

private:
    void Arrange();
    void HitTest(const wxPoint& pt);
    void ChooseDraggedPart();
    void Resize(const wxPoint& pt);
    void Move(const wxPoint& pt);
    wxPoint Clamped(const wxPoint& pt) const;

    wxSize screen;
    wxPoint start;
    wxPoint end;
    bool started = false;
    bool drawing = false;
    bool selected = false;
    int hitKind = NoHit;
    int dragMode = NotDragging;
    int draggedPart = NoDraggedPart;
    wxPoint startOffset;
    wxPoint endOffset;
    wxRect rect;
    std::array<wxRect, HandleCount> handles;
};
