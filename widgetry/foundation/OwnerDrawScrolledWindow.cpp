/*
 * Gives derived windows a vertically scrolled surface with a self-drawn scroll bar, a hint band
 * and a loading screen. A derived class supplies the height through DoCalculateTotalHeight and the
 * picture through DoPaint. CalculateTotalHeight turns that height into contentWidth and the
 * virtual size, which painting, hit tests and scrolling share along with scrollY. Mouse motion
 * sets hoverPart and a left press acts on it: the thumb starts a captured drag, arrows and page
 * areas go to RequestScroll, and other presses reach the derived class. Left button and motion
 * input is dropped while loading.
 */
#include "OwnerDrawScrolledWindow.h"

#include "RequestScroll.h"
#include "ScaledBitmap.h"
#include "ScrollBarPainter.h"
#include "ViewMotionShownEvent.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>

#include <new>

namespace
{
const wxColour ScrolledWindowHintBandColour(255, 255, 255, 128);

// The native scroll bars are never shown: GTK would add them for these styles.
long ScrolledWindowStyle(long style)
{
    // wxBORDER_NONE lies within wxBORDER_MASK, so it has to be added after the mask is cleared.
    // wxBORDER_SIMPLE | wxVSCROLL comes out as wxBORDER_NONE alone.
    return (style & ~(wxBORDER_MASK | wxVSCROLL | wxHSCROLL)) | wxBORDER_NONE;
}
}

wxIMPLEMENT_DYNAMIC_CLASS(OwnerDrawScrolledWindow, wxWindow);

wxBEGIN_EVENT_TABLE(OwnerDrawScrolledWindow, wxWindow)
    EVT_LEFT_DOWN(OwnerDrawScrolledWindow::OnMouseLeftDown)
    EVT_LEFT_UP(OwnerDrawScrolledWindow::OnMouseLeftUp)
    EVT_LEFT_DCLICK(OwnerDrawScrolledWindow::OnMouseLeftDClick)
    EVT_RIGHT_DOWN(OwnerDrawScrolledWindow::OnMouseRightDown)
    EVT_RIGHT_UP(OwnerDrawScrolledWindow::OnMouseRightUp)
    EVT_RIGHT_DCLICK(OwnerDrawScrolledWindow::OnMouseRightDClick)
    EVT_MOTION(OwnerDrawScrolledWindow::OnMouseMotion)
    EVT_ENTER_WINDOW(OwnerDrawScrolledWindow::OnEnterWindow)
    EVT_LEAVE_WINDOW(OwnerDrawScrolledWindow::OnLeaveWindow)
    EVT_MOUSE_CAPTURE_LOST(OwnerDrawScrolledWindow::OnMouseCaptureLost)
    EVT_MOUSE_CAPTURE_CHANGED(OwnerDrawScrolledWindow::OnCaptureChange)
    EVT_PAINT(OwnerDrawScrolledWindow::OnPaint)
    EVT_ERASE_BACKGROUND(OwnerDrawScrolledWindow::OnEraseBackground)
    EVT_SIZE(OwnerDrawScrolledWindow::OnSize)
wxEND_EVENT_TABLE()

OwnerDrawScrolledWindow::OwnerDrawScrolledWindow()
{
    Init();
}

OwnerDrawScrolledWindow::OwnerDrawScrolledWindow(wxWindow* parent, int id, const wxPoint& pos,
                                                 const wxSize& size, long style,
                                                 const wxString& name)
{
    // Must run before Create, which can already deliver a size event whose handler works on these
    // fields.
    Init();
    Create(parent, id, pos, size, style, name);
}

void OwnerDrawScrolledWindow::Init()
{
    isLoading = false;
    scrollY = 0;
    contentWidth = 0;
    thumbRect = wxRect();
    hoverPart = ScrollBarGeometry::PartNone;
    dragPoint = wxPoint(0, 0);
    loadingKind = LoadingText;
    thumbRadius = -1;
    barMargins = ScrollBarGeometry::Margins();
}

bool OwnerDrawScrolledWindow::Create(wxWindow* parent, int id, const wxPoint& pos,
                                     const wxSize& size, long style, const wxString& name)
{
    if (!wxWindow::Create(parent, id, pos, size, ScrolledWindowStyle(style), name))
        return false;
    // OnPaint fills the whole client area from a buffer, so a separate erase beforehand would only
    // cause flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    return true;
}

OwnerDrawScrolledWindow::~OwnerDrawScrolledWindow()
{
    // wxWidgets expects a window to give up the mouse before it is destroyed, which matters if it
    // closes in the middle of a thumb drag.
    if (HasCapture())
        ReleaseMouse();
}

void OwnerDrawScrolledWindow::ScrollToTop()
{
    if (scrollY > 0)
    {
        scrollY = 0;
        Refresh();
    }
}

void OwnerDrawScrolledWindow::ScrollToBottom()
{
    const int clientHeight = GetClientSize().GetHeight();
    // Asked before scrollY is compared, because this call may run a pending layout that itself
    // moves scrollY.
    const int virtualHeight = GetVirtualSize().GetHeight();
    if (virtualHeight <= clientHeight)
    {
        scrollY = 0;
        return;
    }
    if (scrollY != virtualHeight - clientHeight)
    {
        scrollY = virtualHeight - clientHeight;
        Refresh();
    }
}

bool OwnerDrawScrolledWindow::AtTop() const
{
    return scrollY <= 0;
}

bool OwnerDrawScrolledWindow::AtBottom() const
{
    return scrollY + GetClientSize().GetHeight() >= GetVirtualSize().GetHeight();
}

// Returns -1 if the wheel turn is not for this window and 1 if it was taken, even when the offset
// was already at its limit.
int OwnerDrawScrolledWindow::ProcessMouseWheel(wxMouseEvent& event)
{
    // The real pointer position decides, since a wheel event can arrive at a window that the
    // pointer is not over.
    const wxPoint pointer = ScreenToClient(wxGetMousePosition());
    if (!wxRect(wxPoint(0, 0), GetSize()).Contains(pointer))
        return -1;
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL)
        return -1;
    SetScrollY(scrollY + ScrollBarGeometry::WheelDelta(event.GetWheelRotation(),
                                                       event.GetWheelDelta()));
    return 1;
}

// Line steps are fixed while page steps follow the client height. No branch checks the ends, as
// SetScrollY bounds the result; event types other than these four return -1.
int OwnerDrawScrolledWindow::ProcessScrollWinLine(wxScrollWinEvent& event)
{
    const int page = ScrollBarGeometry::PageStep(GetClientSize().GetHeight());
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_SCROLLWIN_LINEUP)
        SetScrollY(scrollY - ScrollBarGeometry::LineStep);
    else if (type == wxEVT_SCROLLWIN_LINEDOWN)
        SetScrollY(scrollY + ScrollBarGeometry::LineStep);
    else if (type == wxEVT_SCROLLWIN_PAGEUP)
        SetScrollY(scrollY - page);
    else if (type == wxEVT_SCROLLWIN_PAGEDOWN)
        SetScrollY(scrollY + page);
    else
        return -1;
    return 1;
}

int OwnerDrawScrolledWindow::ProcessKeyDown(wxKeyEvent&)
{
    return -1;
}

void OwnerDrawScrolledWindow::SetVerticalScrollArrowBitmap(const wxBitmap& up,
                                                           const wxBitmap& upHover,
                                                           const wxBitmap& down,
                                                           const wxBitmap& downHover)
{
    arrowUp = up;
    arrowUpHover = upHover;
    arrowDown = down;
    arrowDownHover = downHover;
}

// Only stores the values. Look() hands them to the painter on each draw, so they show at the next
// repaint.
void OwnerDrawScrolledWindow::SetTrackBar(wxColour thumb, wxColour track, int radius)
{
    thumbColour = thumb;
    trackColour = track;
    thumbRadius = radius;
}

// Starts no layout: contentWidth keeps the value worked out with the old margins until
// CalculateTotalHeight runs again.
void OwnerDrawScrolledWindow::SetScrollBarMargin(int right1, int right2, int top, int bottom)
{
    barMargins.right1 = right1;
    barMargins.right2 = right2;
    barMargins.top = top;
    barMargins.bottom = bottom;
}

void OwnerDrawScrolledWindow::SetHint(const wxString& text)
{
    if (text == hint)
        return;
    hint = text;
    Refresh();
}

void OwnerDrawScrolledWindow::ShowLoading(bool show)
{
    // Taken before isLoading is overwritten, so that a repeated call with the same value causes
    // neither layout nor repaint.
    const bool changed = isLoading != show;
    isLoading = show;
    // Loading ends a thumb drag.
    if (show && HasCapture())
        ReleaseMouse();
    if (changed)
    {
        // On the way into loading this resets the scroll offset; on the way out it measures the
        // content again.
        CalculateTotalHeight();
        Refresh();
    }
}

void OwnerDrawScrolledWindow::HideLoading()
{
    if (!isLoading)
        return;
    isLoading = false;
    CalculateTotalHeight();
    Refresh();
}

void OwnerDrawScrolledWindow::SetLoadingText(const wxString& text)
{
    // The setters also choose the kind, so the last one called decides what DrawLoading shows.
    loadingKind = LoadingText;
    loadingText = text;
    if (isLoading)
        Refresh();
}

void OwnerDrawScrolledWindow::SetLoadingBitmap(const wxBitmap& bitmap)
{
    loadingKind = LoadingBitmap;
    loadingBitmap = bitmap;
    if (isLoading)
        Refresh();
}

void OwnerDrawScrolledWindow::SetLoadingAnimation(const wxAnimation& animation,
                                                  const std::vector<int>& delays)
{
    // One player is kept and reused for later animations. The nothrow form yields null instead of
    // an exception, and the text then takes the animation's place.
    if (!loadingAnimation)
        loadingAnimation.reset(new (std::nothrow) AnimationPlayer());
    if (!loadingAnimation)
    {
        SetLoadingText(wxString::FromUTF8("正在加载，请稍候..."));
        return;
    }
    loadingKind = LoadingAnimation;
    loadingAnimation->SetAnimation(animation, delays);
    loadingAnimation->FitToSize(animation.GetSize());
    if (isLoading)
        Refresh();
}

// A true result from an override means the band is not drawn: DrawHint skips it, and the next
// change of offset in SetScrollY drops the text.
bool OwnerDrawScrolledWindow::ShowHint() const
{
    return false;
}

ScrollBarGeometry OwnerDrawScrolledWindow::Geometry() const
{
    return ScrollBarGeometry(contentWidth, GetClientSize(), GetVirtualSize().GetHeight(), scrollY,
                             barMargins);
}

bool OwnerDrawScrolledWindow::ShowScrollbars() const
{
    return GetClientSize().GetHeight() < GetVirtualSize().GetHeight();
}

int OwnerDrawScrolledWindow::ScrollbarsHitTest(const wxPoint& point) const
{
    if (!ShowScrollbars())
        return ScrollBarGeometry::PartNone;
    // thumbRect is the thumb as last drawn by DrawScrollbars, so the test matches what is on the
    // screen and not a newer offset.
    return Geometry().HitTest(point, thumbRect);
}

void OwnerDrawScrolledWindow::DrawScrollbars(wxDC& dc)
{
    if (!ShowScrollbars())
        return;
    // Keeps the painted thumb for hit tests and for the drag arithmetic in OnMouseMotion.
    thumbRect = ScrollBarPainter::Draw(dc, Geometry(), GetBackgroundColour(), Look(), hoverPart);
}

void OwnerDrawScrolledWindow::DrawVerticalScrollArrow(wxDC& dc)
{
    ScrollBarPainter::DrawArrows(dc, Geometry(), Look(), hoverPart);
}

ScrollBarLook OwnerDrawScrolledWindow::Look() const
{
    ScrollBarLook look;
    look.arrowUp = arrowUp;
    look.arrowUpHover = arrowUpHover;
    look.arrowDown = arrowDown;
    look.arrowDownHover = arrowDownHover;
    look.thumbColour = thumbColour;
    look.trackColour = trackColour;
    look.thumbRadius = thumbRadius;
    return look;
}

void OwnerDrawScrolledWindow::InvalidateLayout()
{
    // Puts the work off, so many changes in a row cost one layout, run by the next paint or the
    // next query of the virtual size.
    layoutPending = true;
    Refresh();
}

void OwnerDrawScrolledWindow::EnsureLayout()
{
    if (layoutPending)
        CalculateTotalHeight();
}

wxSize OwnerDrawScrolledWindow::DoGetVirtualSize() const
{
    // The size is a question about the content: a pending layout answers it first.
    const_cast<OwnerDrawScrolledWindow*>(this)->EnsureLayout();
    return wxWindow::DoGetVirtualSize();
}

void OwnerDrawScrolledWindow::CalculateTotalHeight()
{
    // Cleared first because GetVirtualSize calls EnsureLayout: a DoCalculateTotalHeight override
    // that asks for the size would otherwise re-enter this method without end.
    layoutPending = false;
    ++layoutCount;
    const wxSize client = GetClientSize();
    // Without a width there is nothing to wrap content to; OnSize runs the layout again when a
    // size arrives.
    if (client.GetWidth() <= 0)
        return;
    if (isLoading)
    {
        // The loading screen does not scroll and uses the full width. The virtual size stays as it
        // was until loading ends.
        scrollY = 0;
        contentWidth = client.GetWidth();
        return;
    }
    wxMemoryDC dc;
    dc.SetFont(GetFont());
    // Measured at full width first, since the bar takes room only if it is needed. With a client
    // of 300x400, a height of 380 keeps the width 300; a height of 450 narrows the content, which
    // is then measured again because narrower content may wrap into more lines.
    int height = DoCalculateTotalHeight(dc, client.GetWidth());
    contentWidth = client.GetWidth();
    if (height > client.GetHeight())
    {
        contentWidth = ScrollBarGeometry::NarrowContentWidth(client.GetWidth(), barMargins);
        height = DoCalculateTotalHeight(dc, contentWidth);
    }
    // Only the size this window set itself counts, not the client-size floor of GetVirtualSize.
    if (wxSize(contentWidth, height) != m_virtualSize)
    {
        SetVirtualSize(contentWidth, height);
        // Shrunken content pulls the offset back: at offset 600 with a client height of 400, a new
        // height of 700 gives 300. Content shorter than the window gives 0.
        if (scrollY + client.GetHeight() > height)
            scrollY = std::max(height - client.GetHeight(), 0);
    }
}

void OwnerDrawScrolledWindow::CheckLoading()
{
    // Nothing is lost by returning here, as the end of loading measures the content anyway.
    if (isLoading)
        return;
    CalculateTotalHeight();
    Refresh();
}

void OwnerDrawScrolledWindow::SetScrollY(int y)
{
    const int clientHeight = GetClientSize().GetHeight();
    const int virtualHeight = GetVirtualSize().GetHeight();
    if (y < 0)
        y = 0;
    // With a client height of 400 and a virtual height of 1000, a request for 750 becomes 600. The
    // result cannot be negative, because the virtual height is at least the client height.
    if (y + clientHeight > virtualHeight)
        y = virtualHeight - clientHeight;
    if (y == scrollY)
        return;
    scrollY = y;
    if (!hint.empty() && ShowHint())
        hint.clear();
    Refresh();
}

void OwnerDrawScrolledWindow::DrawHint(wxDC& dc, int bandHeight)
{
    if (hint.empty() || ShowHint())
        return;
    // Pen, brush and font are put back at the end, so the caller's later drawing is not affected.
    const wxPen pen = dc.GetPen();
    const wxBrush brush = dc.GetBrush();
    const wxFont font = dc.GetFont();

    // Sits at the bottom of the client area and does not scroll: a client height of 400 and a band
    // of 24 start it at 376. Using contentWidth keeps it off the room left for the bar.
    const wxRect band(0, GetClientSize().GetHeight() - bandHeight, contentWidth, bandHeight);
    dc.SetPen(wxPen(ScrolledWindowHintBandColour, 1, wxPENSTYLE_TRANSPARENT));
    dc.SetBrush(wxBrush(ScrolledWindowHintBandColour));
    dc.DrawRectangle(band);
    dc.SetFont(GetFont());
    dc.DrawLabel(hint, band, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);

    dc.SetPen(pen);
    dc.SetBrush(brush);
    dc.SetFont(font);
}

// Returns true if the loading screen was due, which tells the caller to leave out the content.
bool OwnerDrawScrolledWindow::DrawLoading(wxDC& dc, const wxFont& font, const wxColour& colour)
{
    if (!isLoading)
        return false;
    if (loadingKind == LoadingBitmap)
        DrawLoadingBitmap(dc);
    else if (loadingKind == LoadingAnimation)
        DrawLoadingAnimation(dc);
    else
        DrawLoadingText(dc, font, colour);
    return true;
}

void OwnerDrawScrolledWindow::DrawLoadingText(wxDC& dc, const wxFont& font, const wxColour& colour)
{
    const wxFont oldFont = dc.GetFont();
    const wxColour oldColour = dc.GetTextForeground();
    // An invalid font or colour means that the one already set in the DC is used.
    if (font.IsOk())
        dc.SetFont(font);
    if (colour.IsOk())
        dc.SetTextForeground(colour);
    const wxSize text = dc.GetTextExtent(loadingText);
    // Centred in the content area: a contentWidth of 300 and a text 120 wide start it at 90. Text
    // wider than the area gets a negative start and is cut on both sides.
    dc.DrawText(loadingText, (contentWidth - text.GetWidth()) / 2,
                (GetClientSize().GetHeight() - text.GetHeight()) / 2);
    dc.SetFont(oldFont);
    dc.SetTextForeground(oldColour);
}

void OwnerDrawScrolledWindow::DrawLoadingBitmap(wxDC& dc)
{
    if (!loadingBitmap.IsOk())
        return;
    ScaledBitmap::Draw(dc, loadingBitmap, (contentWidth - loadingBitmap.GetWidth()) / 2,
                  (GetClientSize().GetHeight() - loadingBitmap.GetHeight()) / 2, true);
}

void OwnerDrawScrolledWindow::DrawLoadingAnimation(wxDC& dc)
{
    // SetLoadingAnimation selects this kind only after the player exists, so null is not expected
    // here.
    wxASSERT(loadingAnimation != nullptr);
    if (!loadingAnimation)
        return;
    loadingAnimation->Draw(dc, (contentWidth - loadingAnimation->frameWidth) / 2,
                           (GetClientSize().GetHeight() - loadingAnimation->frameHeight) / 2, false);
}

// Moves the animation on first, then reports whether it still needs further steps; the result is
// false when the window is not visible on screen.
bool OwnerDrawScrolledWindow::Animate()
{
    AdvanceMotion();
    return IsShownOnScreen() && ShowsMotion();
}

bool OwnerDrawScrolledWindow::ShowsMotion() const
{
    return isLoading && loadingKind == LoadingAnimation && loadingAnimation;
}

void OwnerDrawScrolledWindow::AdvanceMotion()
{
    if (!isLoading || loadingKind != LoadingAnimation)
        return;
    wxASSERT(loadingAnimation != nullptr);
    // Repaints only if the player reports a change, so a call between two frames costs no drawing.
    if (loadingAnimation && loadingAnimation->Advance())
        Refresh();
}

void OwnerDrawScrolledWindow::SetHoverPart(int part)
{
    if (part == hoverPart)
        return;
    hoverPart = part;
    // A move off the bar leaves the old hover look until the next repaint.
    if (part != ScrollBarGeometry::PartNone)
        Refresh();
}

void OwnerDrawScrolledWindow::OnMouseLeftDown(wxMouseEvent& event)
{
    if (isLoading)
        return;
    if (!HasFocus())
        SetFocus();
    // The part under the pointer as the last motion left it, not a new hit test.
    switch (hoverPart)
    {
    case ScrollBarGeometry::PartLineUp:
        RequestScroll(this, wxEVT_SCROLLWIN_LINEUP);
        break;
    case ScrollBarGeometry::PartLineDown:
        RequestScroll(this, wxEVT_SCROLLWIN_LINEDOWN);
        break;
    case ScrollBarGeometry::PartPageUp:
        RequestScroll(this, wxEVT_SCROLLWIN_PAGEUP);
        break;
    case ScrollBarGeometry::PartPageDown:
        RequestScroll(this, wxEVT_SCROLLWIN_PAGEDOWN);
        break;
    case ScrollBarGeometry::PartThumb:
        // The anchor from which OnMouseMotion measures the drag. Capture keeps motion events
        // coming when the pointer leaves the window.
        dragPoint = event.GetPosition();
        if (!HasCapture())
            CaptureMouse();
        break;
    default:
        DoMouseLeftDown(event);
        break;
    }
}

void OwnerDrawScrolledWindow::OnMouseLeftUp(wxMouseEvent& event)
{
    if (isLoading)
        return;
    // Released before the hit test, which gives hoverPart a fresh value; it was frozen during the
    // drag and the pointer may have left the thumb.
    if (HasCapture())
        ReleaseMouse();
    SetHoverPart(ScrollbarsHitTest(event.GetPosition()));
    DoMouseLeftUp(event);
}

void OwnerDrawScrolledWindow::OnMouseLeftDClick(wxMouseEvent& event)
{
    // Double clicks on any part of the bar are kept from the derived class.
    if (!isLoading && hoverPart == ScrollBarGeometry::PartNone)
        DoMouseLeftDClick(event);
}

// Right-button events are passed on even while loading or over the bar, so an override has to
// check for these cases itself if they matter.
void OwnerDrawScrolledWindow::OnMouseRightDown(wxMouseEvent& event)
{
    if (!HasFocus())
        SetFocus();
    DoMouseRightDown(event);
}

void OwnerDrawScrolledWindow::OnMouseRightUp(wxMouseEvent& event)
{
    DoMouseRightUp(event);
}

void OwnerDrawScrolledWindow::OnMouseRightDClick(wxMouseEvent& event)
{
    DoMouseRightDClick(event);
}

void OwnerDrawScrolledWindow::OnMouseMotion(wxMouseEvent& event)
{
    if (isLoading)
        return;
    // The part is looked up only without capture. During a drag it must remain the thumb, even
    // when the pointer strays off the bar.
    if (!HasCapture())
    {
        SetHoverPart(ScrollbarsHitTest(event.GetPosition()));
        DoMouseMotion(event);
        return;
    }
    // Capture without the thumb was taken by someone else, such as a derived class selecting
    // content, so the motion belongs to the hook.
    if (hoverPart != ScrollBarGeometry::PartThumb)
    {
        DoMouseMotion(event);
        return;
    }
    const int target = Geometry().DragTarget(event.GetY() - dragPoint.y, thumbRect.GetHeight());
    // Small moves add up: the anchor stays until a move changes the offset.
    if (target == scrollY)
        return;
    // Set directly and not through SetScrollY, so dragging never clears the hint. The anchor then
    // moves along, because the next target is worked out from the new offset.
    scrollY = target;
    Refresh();
    dragPoint = event.GetPosition();
}

void OwnerDrawScrolledWindow::OnEnterWindow(wxMouseEvent& event)
{
    DoEnterWindow(event);
    event.Skip();
}

void OwnerDrawScrolledWindow::OnLeaveWindow(wxMouseEvent& event)
{
    DoLeaveWindow(event);
    // Skipped so that wxWidgets can do its own processing of the event as well.
    event.Skip();
}

// Empty but needed: wxWidgets asserts if a window that captures the mouse does not handle the loss
// of capture. Later motion finds HasCapture false and returns to plain hit testing.
void OwnerDrawScrolledWindow::OnMouseCaptureLost(wxMouseCaptureLostEvent&)
{
}

void OwnerDrawScrolledWindow::OnCaptureChange(wxMouseCaptureChangedEvent&)
{
}

void OwnerDrawScrolledWindow::OnPaint(wxPaintEvent&)
{
    // The buffer covers the client area and is not shifted by the scroll offset, so DoPaint must
    // subtract scrollY itself.
    wxBufferedPaintDC dc(this, wxBUFFER_CLIENT_AREA);
    dc.SetFont(GetFont());
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    // Must precede DoPaint, which relies on contentWidth and scrollY fitting the current content.
    EnsureLayout();
    DoPaint(dc);
    // Sent after each paint that has the loading animation active, so a listener can learn that
    // this window needs steps through Animate.
    if (ShowsMotion())
    {
        wxCommandEvent shown(VIEW_MOTION_SHOWN, GetId());
        shown.SetEventObject(this);
        ProcessWindowEvent(shown);
    }
}

void OwnerDrawScrolledWindow::OnEraseBackground(wxEraseEvent&)
{
}

void OwnerDrawScrolledWindow::OnSize(wxSizeEvent&)
{
    // Done at once and not deferred, since a new width can change the wrapping and a new height
    // can make the bar appear or vanish.
    CalculateTotalHeight();
    Refresh();
}

int OwnerDrawScrolledWindow::DoCalculateTotalHeight(wxDC&, int)
{
    // With a content height of 0 the virtual height equals the client height, so ShowScrollbars
    // stays false without an override.
    return 0;
}

// This hook and the ones below do nothing, so a derived class overrides just what it needs.
// Positions are in client coordinates; add scrollY to get a place in the content.
void OwnerDrawScrolledWindow::DoMouseLeftDown(wxMouseEvent&)
{
}

void OwnerDrawScrolledWindow::DoMouseLeftUp(wxMouseEvent&)
{
}

void OwnerDrawScrolledWindow::DoMouseLeftDClick(wxMouseEvent&)
{
}

void OwnerDrawScrolledWindow::DoMouseRightDown(wxMouseEvent&)
{
}

void OwnerDrawScrolledWindow::DoMouseRightUp(wxMouseEvent&)
{
}

void OwnerDrawScrolledWindow::DoMouseRightDClick(wxMouseEvent&)
{
}

void OwnerDrawScrolledWindow::DoMouseMotion(wxMouseEvent&)
{
}

void OwnerDrawScrolledWindow::DoEnterWindow(wxMouseEvent&)
{
}

void OwnerDrawScrolledWindow::DoLeaveWindow(wxMouseEvent&)
{
}

// The override draws everything above the background: OnPaint itself does not call DrawScrollbars,
// DrawHint or DrawLoading.
void OwnerDrawScrolledWindow::DoPaint(wxDC&)
{
}
