/*
 * Turns left presses on a window's surface or edges into moves and resizes. A press comes from the
 * window's own handlers or from the event filter over its children, becomes a screen point, then a
 * hit code, and reaches StartDrag. The window manager takes the drag where it can; otherwise the
 * mouse is captured and DragTo applies each motion to the rectangle saved at the press. m_dragCode
 * belongs to that fallback alone, with HitClient meaning no drag. AttachCaptionDrag has to run
 * first, because the handlers use m_window unchecked.
 */
#include "CaptionDragHelper.h"

#include <wx/eventfilter.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace
{
bool HasCaptionBand(int code, int first, int second, int third)
{
    return code == first || code == second || code == third;
}

// A corner code counts for both of its edges: HitTopLeft is accepted here and by MovesTopEdge, so
// DragTo changes the two axes independently.
bool MovesLeftEdge(int code)
{
    return HasCaptionBand(code, CaptionDragHelper::HitLeft, CaptionDragHelper::HitTopLeft,
                          CaptionDragHelper::HitBottomLeft);
}

bool MovesRightEdge(int code)
{
    return HasCaptionBand(code, CaptionDragHelper::HitRight, CaptionDragHelper::HitTopRight,
                          CaptionDragHelper::HitBottomRight);
}

bool MovesTopEdge(int code)
{
    return HasCaptionBand(code, CaptionDragHelper::HitTop, CaptionDragHelper::HitTopLeft,
                          CaptionDragHelper::HitTopRight);
}

bool MovesBottomEdge(int code)
{
    return HasCaptionBand(code, CaptionDragHelper::HitBottom, CaptionDragHelper::HitBottomLeft,
                          CaptionDragHelper::HitBottomRight);
}

wxStockCursor CaptionCursorFor(int code)
{
    switch (code)
    {
    case CaptionDragHelper::HitTopLeft:
    case CaptionDragHelper::HitBottomRight:
        return wxCURSOR_SIZENWSE;
    case CaptionDragHelper::HitTopRight:
    case CaptionDragHelper::HitBottomLeft:
        return wxCURSOR_SIZENESW;
    case CaptionDragHelper::HitLeft:
    case CaptionDragHelper::HitRight:
        return wxCURSOR_SIZEWE;
    case CaptionDragHelper::HitTop:
    case CaptionDragHelper::HitBottom:
        return wxCURSOR_SIZENS;
    default:
        return wxCURSOR_ARROW;
    }
}

// Callers keep HitClient and HitCaption out; here they would fall to the default and resize the
// bottom right corner.
GdkWindowEdge CaptionEdgeFor(int code)
{
    switch (code)
    {
    case CaptionDragHelper::HitTopLeft: return GDK_WINDOW_EDGE_NORTH_WEST;
    case CaptionDragHelper::HitTop: return GDK_WINDOW_EDGE_NORTH;
    case CaptionDragHelper::HitTopRight: return GDK_WINDOW_EDGE_NORTH_EAST;
    case CaptionDragHelper::HitLeft: return GDK_WINDOW_EDGE_WEST;
    case CaptionDragHelper::HitRight: return GDK_WINDOW_EDGE_EAST;
    case CaptionDragHelper::HitBottomLeft: return GDK_WINDOW_EDGE_SOUTH_WEST;
    case CaptionDragHelper::HitBottom: return GDK_WINDOW_EDGE_SOUTH;
    default: return GDK_WINDOW_EDGE_SOUTH_EAST;
    }
}

// A window manager that moves windows on request; a bare X server has none.
bool HasMoveResizeManager()
{
    GdkScreen* screen = gdk_screen_get_default();
    // The hint is an X11 window manager's property, so on another GDK backend there is nothing to
    // look up and the request is simply made.
    if (!GDK_IS_X11_SCREEN(screen))
        return true;
    return gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern_static_string("_NET_WM_MOVERESIZE"));
}
}

// For a window at x 100 with width 200, the left band is 100 to 104 and the right band 296 to 300.
// Corners are tested before plain edges, as the rows of the top and bottom bands belong to them.
int CaptionDragHelper::HitTestCode(const wxPoint& screenPoint, const wxRect& windowRect, bool resizable, bool movable)
{
    if (resizable)
    {
        const int x = screenPoint.x;
        const int y = screenPoint.y;
        const int left = windowRect.x;
        const int top = windowRect.y;
        const int right = left + windowRect.width;
        const int bottom = top + windowRect.height;
        const bool inTop = top <= y && y < top + ResizeBand;
        const bool inBottom = bottom - ResizeBand < y && y <= bottom;
        const bool inSideRows = top + ResizeBand <= y && y <= bottom + ResizeBand;
        // The left side is tested first, so it wins where a very narrow window makes both side
        // bands overlap.
        if (left <= x && x < left + ResizeBand)
        {
            if (inTop)
                return HitTopLeft;
            if (inBottom)
                return HitBottomLeft;
            if (inSideRows)
                return HitLeft;
        }
        else if (right - ResizeBand < x && x <= right)
        {
            if (inTop)
                return HitTopRight;
            if (inBottom)
                return HitBottomRight;
            if (inSideRows)
                return HitRight;
        }
        else if (left + ResizeBand <= x && x <= right - ResizeBand)
        {
            if (inTop)
                return HitTop;
            if (inBottom)
                return HitBottom;
        }
    }
    // Reached by inner points, by points outside the window that no band takes, and by every point
    // when the window is not resizable.
    return movable ? HitCaption : HitClient;
}

// Sees every event of the program before its window does; passes on all but the presses in
// the resize band of the helper's window.
class CaptionDragHelper::ChildEdgeFilter : public wxEventFilter
{
public:
    // The filter is registered for exactly as long as this object lives; wxWidgets keeps only a
    // pointer to it, so the destructor must take it out again.
    explicit ChildEdgeFilter(CaptionDragHelper& owner) : owner_(owner) { wxEvtHandler::AddFilter(this); }
    ~ChildEdgeFilter() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override { return owner_.FilterChildEdge(event); }

private:
    CaptionDragHelper& owner_;
};

CaptionDragHelper::CaptionDragHelper() = default;

// The attached window must still exist here, since it is asked about the capture. Without an
// attached window there is nothing to release.
CaptionDragHelper::~CaptionDragHelper()
{
    if (m_window && m_window->HasCapture())
        m_window->ReleaseMouse();
}

// The handlers hold `this` and are not unbound, so the helper must outlive the window's mouse
// events. A second call would bind a second set of them.
void CaptionDragHelper::AttachCaptionDrag(wxTopLevelWindow* window)
{
    m_window = window;
    window->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) { OnLeftDown(event); });
    window->Bind(wxEVT_MOTION, [this](wxMouseEvent& event) { OnMotion(event); });
    window->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) { OnLeftUp(event); });
    window->Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent& event) { OnCaptureLost(event); });
    m_childEdges = std::make_unique<ChildEdgeFilter>(*this);
}

void CaptionDragHelper::AllowWindowManagerResize()
{
    // wxGTK offers the window manager only the move for a window without a border style
    // ("_MOTIF_WM_HINTS"), whatever its resize flag: the manager then refuses every resize, the
    // one the edge band asks for included. The functions are applied when the window is
    // realized, and again here for a window realized already.
    m_window->m_gdkFunc |= GDK_FUNC_RESIZE;
    if (GdkWindow* native = gtk_widget_get_window(m_window->GetHandle()))
        gdk_window_set_functions(native, static_cast<GdkWMFunction>(m_window->m_gdkFunc));
}

int CaptionDragHelper::FilterChildEdge(wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    // Only these two types pass, which is what makes the cast to wxMouseEvent below valid.
    if (type != wxEVT_MOTION && type != wxEVT_LEFT_DOWN)
        return wxEventFilter::Event_Skip;
    // The window's own events are left to OnLeftDown and OnMotion, and while any window holds the
    // capture the filter stays out of the way.
    auto* child = wxDynamicCast(event.GetEventObject(), wxWindow);
    // A hidden window has no place on the screen to measure the band from.
    if (!child || child == m_window || m_window->IsBeingDeleted() || !m_window->IsShown() ||
        wxGetTopLevelParent(child) != m_window || wxWindow::GetCapture())
        return wxEventFilter::Event_Skip;
    auto& mouse = static_cast<wxMouseEvent&>(event);
    // Measured as ScreenPointOf measures the window's own presses, the hit test's way.
    const wxPoint inWindow = m_window->ScreenToClient(child->ClientToScreen(mouse.GetPosition()));
    const wxPoint screenPoint = m_window->GetScreenPosition() + m_window->GetClientAreaOrigin() + inWindow;
    const int code = HandleNativeHitTest(screenPoint);
    const bool edge = code != HitClient && code != HitCaption;
    if (type == wxEVT_MOTION)
    {
        if (edge)
        {
            child->SetCursor(wxCursor(CaptionCursorFor(code)));
            // Remembers which child shows a resize cursor, so that leaving the band resets only a
            // cursor set here. The weak reference turns null if the child is destroyed first.
            m_edgeCursorOn = child;
        }
        else if (m_edgeCursorOn.get() == child)
        {
            child->SetCursor(wxNullCursor);
            m_edgeCursorOn = nullptr;
        }
        // Motion is passed on even inside the band, so the child still follows the pointer.
        return wxEventFilter::Event_Skip;
    }
    if (!edge)
        return wxEventFilter::Event_Skip;
    StartDrag(code, screenPoint);
    // Stops the press here; otherwise a control under the edge would be clicked as the resize
    // starts.
    return wxEventFilter::Event_Processed;
}

void CaptionDragHelper::StartDrag(int code, const wxPoint& screenPoint)
{
    // When the manager takes the drag, m_dragCode stays HitClient, so OnMotion does not move the
    // window as well.
    if (BeginWindowManagerDrag(code, screenPoint))
        return;
    m_dragCode = code;
    m_pressPoint = screenPoint;
    m_startRect = m_window->GetScreenRect();
    // With the capture, motion and the release reach the window's own handlers even when the press
    // was on a child or the pointer leaves the window.
    if (!m_window->HasCapture())
        m_window->CaptureMouse();
}

void CaptionDragHelper::OnLeftDown(wxMouseEvent& event)
{
    event.Skip();
    // OnCaptionPress gets the position in client coordinates, while the hit test below needs a
    // screen point.
    if (OnCaptionPress(event.GetPosition()))
        return;
    const wxPoint screenPoint = ScreenPointOf(event);
    const int code = HandleNativeHitTest(screenPoint);
    if (code == HitClient)
        return;
    StartDrag(code, screenPoint);
}

void CaptionDragHelper::OnMotion(wxMouseEvent& event)
{
    event.Skip();
    const wxPoint screenPoint = ScreenPointOf(event);
    // The button is checked too, so a motion without it held only updates the cursor, even if the
    // drag code is still set.
    if (m_dragCode != HitClient && event.LeftIsDown())
    {
        DragTo(screenPoint);
        return;
    }
    m_window->SetCursor(wxCursor(CaptionCursorFor(HandleNativeHitTest(screenPoint))));
}

// Measured from the window's own idea of its position, as the hit test is: until the server
// has mapped a new window, GDK reports its origin as (0, 0).
wxPoint CaptionDragHelper::ScreenPointOf(const wxMouseEvent& event) const
{
    return m_window->GetScreenPosition() + m_window->GetClientAreaOrigin() + event.GetPosition();
}

void CaptionDragHelper::OnLeftUp(wxMouseEvent& event)
{
    event.Skip();
    EndDrag();
}

void CaptionDragHelper::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // The capture is already gone at this point, so only the drag state is cleared and nothing is
    // released.
    m_dragCode = HitClient;
}

// Runs on every left release over the window, with or without a drag, hence the check before
// releasing the capture.
void CaptionDragHelper::EndDrag()
{
    m_dragCode = HitClient;
    if (m_window->HasCapture())
        m_window->ReleaseMouse();
}

// Answers false before anything is started, which lets StartDrag fall back to its own drag. The
// code must be HitCaption or an edge.
bool CaptionDragHelper::BeginWindowManagerDrag(int code, const wxPoint& screenPoint)
{
    GtkWidget* widget = m_window->GetHandle();
    if (!widget || !HasMoveResizeManager())
        return false;
    // The time is that of the GTK event being handled, so this has to run inside the press's
    // handler. The 1 passed below is the left button.
    const guint32 time = gtk_get_current_event_time();
    if (code == HitCaption)
        gtk_window_begin_move_drag(GTK_WINDOW(widget), 1, screenPoint.x, screenPoint.y, time);
    else
        gtk_window_begin_resize_drag(GTK_WINDOW(widget), CaptionEdgeFor(code), 1, screenPoint.x, screenPoint.y, time);
    return true;
}

void CaptionDragHelper::DragTo(const wxPoint& screenPoint)
{
    // The offset is taken from the press and applied to the starting rectangle, not the current
    // one, so successive motions do not add up.
    const wxPoint delta = screenPoint - m_pressPoint;
    if (m_dragCode == HitCaption)
    {
        m_window->Move(m_startRect.GetPosition() + delta);
        return;
    }
    wxRect rect = m_startRect;
    // Moving the left edge changes position and width together to hold the right edge still: x 100
    // and width 300 dragged by 20 give x 120 and width 280, with the right edge still at 400. The
    // top edge works the same way.
    if (MovesLeftEdge(m_dragCode))
    {
        rect.x += delta.x;
        rect.width -= delta.x;
    }
    if (MovesRightEdge(m_dragCode))
        rect.width += delta.x;
    if (MovesTopEdge(m_dragCode))
    {
        rect.y += delta.y;
        rect.height -= delta.y;
    }
    if (MovesBottomEdge(m_dragCode))
        rect.height += delta.y;
    m_window->SetSize(rect);
}
