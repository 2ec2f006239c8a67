/*
 * Draws a scroll bar for a linked window and turns presses, drags and wheel turns into scrolling.
 * The bar keeps its own pixel offset, scrollY, beside the linked window's position, and the mouse
 * handlers change both. Painting has to come first: it samples the linked sizes and the thumb
 * rectangle that clamping, hit testing and dragging rely on. Mouse motion records the part under
 * the pointer, and a press acts on that recorded part.
 */
#include "ScrolledPanel.h"

#include <wx/dcclient.h>
#include <wx/scrolwin.h>

#include <algorithm>

wxBEGIN_EVENT_TABLE(ScrolledPanel, wxPanel)
    EVT_PAINT(ScrolledPanel::OnPaint)
    EVT_LEFT_DOWN(ScrolledPanel::OnMouseLeftDown)
    EVT_LEFT_UP(ScrolledPanel::OnMouseLeftUp)
    EVT_MOTION(ScrolledPanel::OnMouseMotion)
    EVT_MOUSE_CAPTURE_LOST(ScrolledPanel::OnMouseCaptureLost)
    EVT_SIZE(ScrolledPanel::OnSize)
wxEND_EVENT_TABLE()

ScrolledPanel::ScrolledPanel(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style)
    : wxPanel(parent, id, pos, size, style, wxPanelNameStr)
{
    SetSize(10, -1);
    SetMinSize(wxSize(10, -1));
}

ScrolledPanel::~ScrolledPanel()
{
    // wxWidgets requires a window to give up the mouse capture before it is destroyed.
    if (HasCapture())
        ReleaseMouse();
}

// The pointer is borrowed and not deleted here, so the window must stay alive while it is linked.
void ScrolledPanel::SetLinkagePanel(wxScrolledWindow* window)
{
    linked = window;
    // GTK gives the linked window real adjustments, so its own line and page scrolling works;
    // only its native bars must go, this panel stands in for them.
    if (linked)
        linked->ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_NEVER);
}

void ScrolledPanel::SetVerticalScrollArrowBitmap(const wxBitmap& up, const wxBitmap& upHover, const wxBitmap& down,
                                                 const wxBitmap& downHover)
{
    look.arrowUp = up;
    look.arrowUpHover = upHover;
    look.arrowDown = down;
    look.arrowDownHover = downHover;
}

void ScrolledPanel::SetTrackBar(wxColour thumbColour, wxColour trackColour, int thumbRadius)
{
    look.thumbColour = thumbColour;
    look.trackColour = trackColour;
    look.thumbRadius = thumbRadius;
}

void ScrolledPanel::SetScrollBarMargin(int m1, int m2, int m3, int m4)
{
    margins.right1 = m1;
    margins.right2 = m2;
    margins.top = m3;
    margins.bottom = m4;
}

void ScrolledPanel::SetScrollY(int y)
{
    // With a virtual height of 1000 and a client height of 400 the range is 600, so a y of 700
    // becomes 600. Before the first paint both heights are 0 and every y ends at 0.
    const int range = linkedVirtual.GetHeight() - linkedClient.GetHeight();
    int clamped = std::max(y, 0);
    clamped = std::min(clamped, range);
    if (clamped == scrollY)
        return;
    scrollY = clamped;
    Refresh();
}

// Like SetScrollY, this moves only the bar; the linked window keeps its position.
void ScrolledPanel::ScrollToTop()
{
    if (scrollY <= 0)
        return;
    scrollY = 0;
    Refresh();
}

int ScrolledPanel::ProcessMouseWheel(wxMouseEvent& event)
{
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL)
        return -1;
    if (event.GetWheelDelta() == 0)
        return 1;
    // One notch up, rotation 120 with delta 120, takes 15 pixels off scrollY, which is 3 scroll
    // units of the linked window.
    MoveBy(-(event.GetWheelRotation() / event.GetWheelDelta()) * WheelStep);
    if (linked)
        linked->Scroll(0, scrollY / LinkedScrollRate);
    return 1;
}

void ScrolledPanel::MoveBy(int delta)
{
    SetScrollY(scrollY + delta);
}

ScrollBarGeometry ScrolledPanel::Geometry() const
{
    return ScrollBarGeometry(barX, linkedClient, linkedVirtual.GetHeight(), scrollY, margins);
}

bool ScrolledPanel::IsShowScrollbars() const
{
    return linkedClient.GetHeight() < linkedVirtual.GetHeight();
}

int ScrolledPanel::ScrollbarsHitTest(const wxPoint& point) const
{
    if (!IsShowScrollbars())
        return ScrollBarGeometry::PartNone;
    return Geometry().HitTest(point, thumbRect);
}

void ScrolledPanel::DrawScrollbars(wxDC& dc)
{
    if (!linked)
        return;
    linkedClient = linked->GetClientSize();
    linkedVirtual = linked->GetVirtualSize();
    // A scroll unit becomes 5 pixels, which is why offsets are divided by this rate before they go
    // to Scroll.
    linked->SetScrollRate(LinkedScrollRate, LinkedScrollRate);
    if (!IsShowScrollbars())
        return;
    // The drawn thumb's place is kept for the hit test and for dragging.
    thumbRect = ScrollBarPainter::Draw(dc, Geometry(), GetBackgroundColour(), look, hoverPart);
}

void ScrolledPanel::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    DrawScrollbars(dc);
}

void ScrolledPanel::ActOnPart(int part)
{
    // A page is one 5-pixel unit short of the visible height: with a client height of 400, scrollY
    // moves by 395.
    const int page = linkedClient.GetHeight() - LinkedScrollRate;
    switch (part)
    {
    case ScrollBarGeometry::PartLineUp:
        linked->LineUp();
        MoveBy(-LinkedScrollRate);
        break;
    case ScrollBarGeometry::PartLineDown:
        linked->LineDown();
        MoveBy(LinkedScrollRate);
        break;
    case ScrollBarGeometry::PartPageUp:
        linked->PageUp();
        MoveBy(-page);
        break;
    case ScrollBarGeometry::PartPageDown:
        linked->PageDown();
        MoveBy(page);
        break;
    default:
        break;
    }
}

void ScrolledPanel::OnMouseLeftDown(wxMouseEvent& event)
{
    if (FindFocus() != this)
        SetFocus();
    if (!linked)
        return;
    if (hoverPart == ScrollBarGeometry::PartThumb)
    {
        dragPoint = event.GetPosition();
        // The capture keeps the drag going when the pointer leaves this narrow panel.
        if (!HasCapture())
            CaptureMouse();
        return;
    }
    ActOnPart(hoverPart);
}

void ScrolledPanel::OnMouseLeftUp(wxMouseEvent&)
{
    if (HasCapture())
        ReleaseMouse();
}

void ScrolledPanel::DragThumb(const wxPoint& pointer)
{
    const int target = Geometry().DragTarget(pointer.y - dragPoint.y, thumbRect.GetHeight());
    // The drag is measured from the last position that changed the target. Moves too small to
    // change it leave dragPoint alone, so they add up until they do.
    if (target != scrollY)
    {
        scrollY = target;
        Refresh();
        dragPoint = pointer;
    }
    linked->Scroll(0, scrollY / LinkedScrollRate);
}

void ScrolledPanel::OnMouseMotion(wxMouseEvent& event)
{
    // During a drag hoverPart is left as it was at the press, so the thumb stays held even when
    // the pointer is no longer over it.
    if (HasCapture())
    {
        if (linked && hoverPart == ScrollBarGeometry::PartThumb)
            DragThumb(event.GetPosition());
        return;
    }
    const int part = ScrollbarsHitTest(event.GetPosition());
    if (part == hoverPart)
        return;
    hoverPart = part;
    if (part != ScrollBarGeometry::PartNone)
        Refresh();
}

// The empty handler is needed: wxWidgets raises an assertion when a window that captured the mouse
// does not handle this event.
void ScrolledPanel::OnMouseCaptureLost(wxMouseCaptureLostEvent&)
{
}

void ScrolledPanel::OnSize(wxSizeEvent& event)
{
    // The bar's layout depends on the panel's size, so all of it is drawn again and not just a
    // newly exposed strip.
    Refresh();
    event.Skip();
}
