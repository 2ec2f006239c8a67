#pragma once

#include <wx/gdicmn.h>
#include <wx/weakref.h>

#include <memory>

class wxEvent;
class wxMouseEvent;
class wxMouseCaptureLostEvent;
class wxTopLevelWindow;
class wxWindow;

// Lets a frameless top-level window be moved and resized by its own surface. GTK has no
// non-client area, so the window answers hit codes itself (the numbers of the Windows hit test)
// and a left press on its uncovered surface starts the matching move or resize; children get
// their own presses, so only uncovered surface drags. A resizable window's edges work over its
// children too: the children cover all but a pixel of the resize band, which no pointer finds.
class CaptionDragHelper
{
public:
    enum HitCode
    {
        HitClient = 1,
        HitCaption = 2,
        HitLeft = 10,
        HitRight = 11,
        HitTop = 12,
        HitTopLeft = 13,
        HitTopRight = 14,
        HitBottom = 15,
        HitBottomLeft = 16,
        HitBottomRight = 17
    };

    static constexpr int ResizeBand = 5;

    // The hit code of a screen point for a window at `windowRect` (screen). Right and bottom lie
    // one past the last pixel, so those bands cover 4 pixels of the window and the others 5.
    static int HitTestCode(const wxPoint& screenPoint, const wxRect& windowRect, bool resizable, bool movable);

    virtual ~CaptionDragHelper();

protected:
    CaptionDragHelper();
    CaptionDragHelper(const CaptionDragHelper&) = delete;
    CaptionDragHelper& operator=(const CaptionDragHelper&) = delete;

    // Binds the window's own mouse events; call once the window exists.
    void AttachCaptionDrag(wxTopLevelWindow* window);
    // Lets the window manager resize the attached window: its edges' drags and the manager's
    // own resize.
    void AllowWindowManagerResize();

    // Answers the hit code of a screen point on the window's own surface; what a window that
    // answered the native hit test itself overrides.
    virtual int HandleNativeHitTest(const wxPoint& screenPoint) = 0;
    // Runs on a left press on the window's own surface, before a drag starts; answers true
    // when it took the press and no drag should start.
    virtual bool OnCaptionPress(const wxPoint&) { return false; }

private:
    class ChildEdgeFilter;

    // Mouse events of the window's children inside the resize band: the cursor shows the
    // resize, a left press starts it. Answers the filter's verdict.
    int FilterChildEdge(wxEvent& event);
    void StartDrag(int code, const wxPoint& screenPoint);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void EndDrag();
    bool BeginWindowManagerDrag(int code, const wxPoint& screenPoint);
    void DragTo(const wxPoint& screenPoint);
    wxPoint ScreenPointOf(const wxMouseEvent& event) const;

    wxTopLevelWindow* m_window = nullptr;
    int m_dragCode = HitClient;
    wxPoint m_pressPoint;
    wxRect m_startRect;
    std::unique_ptr<ChildEdgeFilter> m_childEdges;
    wxWeakRef<wxWindow> m_edgeCursorOn;
};
