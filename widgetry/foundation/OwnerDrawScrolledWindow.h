#pragma once

#include "AnimationPlayer.h"
#include "ScrollBarGeometry.h"
#include "ScrollBarPainter.h"

#include <wx/bitmap.h>
#include <wx/window.h>

#include <memory>
#include <vector>

// The base of every view that draws its whole content itself and scrolls it vertically. It
// keeps a virtual content height and a pixel offset, draws its own thin scroll bar, turns the
// window's mouse events into hooks for the derived view, and offers a loading look and a hint
// band. It binds no wheel, key or scroll-window event: the host routes those from its event
// filters to ProcessMouseWheel, ProcessKeyDown and ProcessScrollWinLine, which answer 1 when
// they acted and -1 otherwise (the event-filter codes).
class OwnerDrawScrolledWindow : public wxWindow
{
public:
    OwnerDrawScrolledWindow();
    OwnerDrawScrolledWindow(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition,
                            const wxSize& size = wxDefaultSize, long style = 0,
                            const wxString& name = "OwnerDrawScrolledWindow");
    bool Create(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0,
                const wxString& name = "OwnerDrawScrolledWindow");
    ~OwnerDrawScrolledWindow() override;

    void ScrollToTop();
    void ScrollToBottom();
    bool AtTop() const;
    bool AtBottom() const;
    int ProcessMouseWheel(wxMouseEvent& event);
    int ProcessScrollWinLine(wxScrollWinEvent& event);
    virtual int ProcessKeyDown(wxKeyEvent& event);

    void SetVerticalScrollArrowBitmap(const wxBitmap& up, const wxBitmap& upHover,
                                      const wxBitmap& down, const wxBitmap& downHover);
    void SetTrackBar(wxColour thumbColour, wxColour trackColour, int thumbRadius);
    void SetScrollBarMargin(int right1, int right2, int top, int bottom);

    void SetHint(const wxString& text);
    const wxString& GetHint() const { return hint; }
    void ShowLoading(bool show);
    void HideLoading();
    void SetLoadingText(const wxString& text);
    void SetLoadingBitmap(const wxBitmap& bitmap);
    void SetLoadingAnimation(const wxAnimation& animation, const std::vector<int>& delays);

    // One tick of what the view shows moving; answers whether anything it shows still moves,
    // so that the host stops ticking while nothing does. Painting something moving raises
    // VIEW_MOTION_SHOWN, after which the host ticks again.
    bool Animate();

    // How many times the content was laid out: tests bound what one change may cost with it.
    size_t GetLayoutCount() const { return layoutCount; }

protected:
    enum LoadingKind
    {
        LoadingText = 0,
        LoadingBitmap = 1,
        LoadingAnimation = 2
    };

    virtual bool ShowHint() const;
    virtual void DrawScrollbars(wxDC& dc);
    virtual bool ShowScrollbars() const;
    virtual int ScrollbarsHitTest(const wxPoint& point) const;

    void CalculateTotalHeight();
    void CheckLoading();
    // A change of the content marks the layout stale; it is computed once, before the next
    // paint or the next question about the content's size, however many changes came first.
    void InvalidateLayout();
    void EnsureLayout();
    wxSize DoGetVirtualSize() const override;
    void SetScrollY(int y);
    void DrawHint(wxDC& dc, int bandHeight);
    bool DrawLoading(wxDC& dc, const wxFont& font, const wxColour& colour);
    void DrawLoadingText(wxDC& dc, const wxFont& font, const wxColour& colour);
    void DrawLoadingBitmap(wxDC& dc);
    void DrawLoadingAnimation(wxDC& dc);
    // The next frame of whatever moves; the base plays the loading animation.
    virtual void AdvanceMotion();
    // Whether something shown moves; the base answers for the loading animation.
    virtual bool ShowsMotion() const;

    bool isLoading = false;
    int scrollY = 0;
    int contentWidth = 0;
    wxRect thumbRect;
    int hoverPart = ScrollBarGeometry::PartNone;
    wxPoint dragPoint;
    wxString hint;
    int loadingKind = LoadingText;
    wxString loadingText;
    wxBitmap loadingBitmap;
    std::unique_ptr<AnimationPlayer> loadingAnimation;
    wxBitmap arrowUp;
    wxBitmap arrowUpHover;
    wxBitmap arrowDown;
    wxBitmap arrowDownHover;
    wxColour thumbColour;
    wxColour trackColour;
    int thumbRadius = -1;
    ScrollBarGeometry::Margins barMargins;

private:
    bool layoutPending = false;
    size_t layoutCount = 0;

    void Init();
    ScrollBarGeometry Geometry() const;
    ScrollBarLook Look() const;
    void SetHoverPart(int part);

    virtual int DoCalculateTotalHeight(wxDC& dc, int width);
    virtual void DoMouseLeftDown(wxMouseEvent& event);
    virtual void DoMouseLeftUp(wxMouseEvent& event);
    virtual void DoMouseLeftDClick(wxMouseEvent& event);
    virtual void DoMouseRightDown(wxMouseEvent& event);
    virtual void DoMouseRightUp(wxMouseEvent& event);
    virtual void DoMouseRightDClick(wxMouseEvent& event);
    virtual void DoMouseMotion(wxMouseEvent& event);
    virtual void DoEnterWindow(wxMouseEvent& event);
    virtual void DoLeaveWindow(wxMouseEvent& event);
    virtual void DoPaint(wxDC& dc);
    virtual void DrawVerticalScrollArrow(wxDC& dc);

    void OnMouseLeftDown(wxMouseEvent& event);
    void OnMouseLeftUp(wxMouseEvent& event);
    void OnMouseLeftDClick(wxMouseEvent& event);
    void OnMouseRightDown(wxMouseEvent& event);
    void OnMouseRightUp(wxMouseEvent& event);
    void OnMouseRightDClick(wxMouseEvent& event);
    void OnMouseMotion(wxMouseEvent& event);
    void OnEnterWindow(wxMouseEvent& event);
    void OnLeaveWindow(wxMouseEvent& event);
    void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);
    void OnCaptureChange(wxMouseCaptureChangedEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnSize(wxSizeEvent& event);

    wxDECLARE_DYNAMIC_CLASS(OwnerDrawScrolledWindow);
    wxDECLARE_EVENT_TABLE();
};
