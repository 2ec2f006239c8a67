#pragma once

#include "ScrollBarGeometry.h"
#include "ScrollBarPainter.h"

#include <wx/panel.h>

class wxScrolledWindow;

// A narrow panel drawing the library's thin scroll bar for another, separately scrolled window
// (the linked window). The bar follows the linked window's sizes as they were at the last
// paint; the host scrolls the linked window on the wheel and keeps the bar in step through
// ProcessMouseWheel, while arrows, track and thumb scroll the linked window themselves.
class ScrolledPanel : public wxPanel
{
public:
    ScrolledPanel(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    ~ScrolledPanel() override;

    void SetLinkagePanel(wxScrolledWindow* linked);
    void SetVerticalScrollArrowBitmap(const wxBitmap& up, const wxBitmap& upHover, const wxBitmap& down,
                                      const wxBitmap& downHover);
    void SetTrackBar(wxColour thumbColour, wxColour trackColour, int thumbRadius);
    // The first two margins are kept for the hosts that pass them; only top and bottom apply.
    void SetScrollBarMargin(int m1, int m2, int m3, int m4);

    void SetScrollY(int y);
    int GetScrollY() const { return scrollY; }
    void ScrollToTop();
    // -1 for a horizontal wheel, else 1.
    int ProcessMouseWheel(wxMouseEvent& event);

protected:
    // Samples the linked window and draws the bar for it.
    void DrawScrollbars(wxDC& dc);
    int ScrollbarsHitTest(const wxPoint& point) const;
    bool IsShowScrollbars() const;

private:
    static constexpr int LinkedScrollRate = 5;
    static constexpr int WheelStep = 15;

    ScrollBarGeometry Geometry() const;
    void MoveBy(int delta);
    void ActOnPart(int part);
    void DragThumb(const wxPoint& pointer);

    void OnPaint(wxPaintEvent& event);
    void OnMouseLeftDown(wxMouseEvent& event);
    void OnMouseLeftUp(wxMouseEvent& event);
    void OnMouseMotion(wxMouseEvent& event);
    void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);
    void OnSize(wxSizeEvent& event);

    wxScrolledWindow* linked = nullptr;
    wxSize linkedClient;
    wxSize linkedVirtual;
    int scrollY = 0;
    int barX = 0;
    int hoverPart = ScrollBarGeometry::PartNone;
    wxPoint dragPoint;
    wxRect thumbRect;
    ScrollBarLook look;
    ScrollBarGeometry::Margins margins;

    wxDECLARE_EVENT_TABLE();
};
