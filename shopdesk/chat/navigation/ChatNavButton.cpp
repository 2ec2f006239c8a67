/*
 * Draws a navigation button and turns a left press into a wxEVT_BUTTON. The label, margins and
 * status live in render_, while the backdrop and the badge are painted here around it. The badge
 * and picture setters only store their value, so the caller has to call Refresh afterwards.
 */
#include "chat/navigation/ChatNavButton.h"

#include "ScaledBitmap.h"

#include <wx/dcclient.h>

wxIMPLEMENT_DYNAMIC_CLASS(ChatNavButton, wxWindow);

wxBEGIN_EVENT_TABLE(ChatNavButton, wxWindow)
    EVT_LEFT_DOWN(ChatNavButton::OnLeftDown)
    EVT_PAINT(ChatNavButton::OnPaint)
    EVT_ERASE_BACKGROUND(ChatNavButton::OnEraseBackground)
wxEND_EVENT_TABLE()

namespace
{
const int NavBadgeLimit = 100;
const int NavBackdropInset = 6;
const int NavEllipsisRaise = 2;
}

ChatNavButton::ChatNavButton() : render_(this, wxEmptyString)
{
}

ChatNavButton::ChatNavButton(wxWindow* parent, wxWindowID id, const wxString& label) : render_(this, label)
{
    Create(parent, id, label);
}

bool ChatNavButton::Create(wxWindow* parent, wxWindowID id, const wxString& label)
{
    render_.SetLabel(label);
    render_.SetStatus(BUTTON_STATUS_NORMAL);
    return wxWindow::Create(parent, id);
}

void ChatNavButton::SetStatus(int status)
{
    render_.SetStatus(static_cast<BUTTON_STATUS>(status));
}

void ChatNavButton::SetLabel(const wxString& label)
{
    render_.SetLabel(label);
    InvalidateBestSize();
}

wxString ChatNavButton::BadgeText(int count)
{
    if (count <= 0)
        return wxString();
    if (count >= NavBadgeLimit)
        return "...";
    return wxString::Format("%d", count);
}

// For a badge of 20 by 16 and a text of 8 by 10 the text starts at x = 6 + 21 = 27 and y = 3 + 4 =
// 7, or y = 5 for the ellipsis, whose dots sit low in their line.
wxPoint ChatNavButton::BadgeTextPosition(const wxSize& badge, const wxSize& text, bool ellipsis)
{
    const int raise = ellipsis ? NavEllipsisRaise : 0;
    return wxPoint((badge.GetWidth() - text.GetWidth()) / 2 + BadgeLeft,
                   (badge.GetHeight() - text.GetHeight()) / 2 + BadgeTop - raise);
}

wxSize ChatNavButton::DoGetBestSize() const
{
    return render_.DoGetBestSize();
}

void ChatNavButton::OnLeftDown(wxMouseEvent& event)
{
    if (!GetScreenRect().Contains(ClientToScreen(event.GetPosition())))
        return;
    wxCommandEvent click(wxEVT_BUTTON, GetId());
    click.SetEventObject(this);
    HandleWindowEvent(click);
    // Set after the handler has run, so the pressed button ends selected whatever status the
    // handler gave it.
    SetStatus(SelectedStatus);
    Refresh();
}

void ChatNavButton::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    render_.GetMargins(left, top, right, bottom);
    // The backdrop comes first because the picture, the label and the badge are painted over it.
    if (GetStatus() == SelectedStatus && selectedBackdrop_.IsOk())
        ScaledBitmap::Draw(dc, selectedBackdrop_, left - NavBackdropInset, top - NavBackdropInset, true);
    // The positions come from the last layout, which may not have run yet.
    render_.DoGetBestSize();
    render_.DoPaint(dc);
    PaintBadge(dc);
}

void ChatNavButton::PaintBadge(wxDC& dc)
{
    if (badgeCount_ <= 0 || !badgeBitmap_.IsOk())
        return;
    ScaledBitmap::Draw(dc, badgeBitmap_, BadgeLeft, BadgeTop, true);
    const wxString text = BadgeText(badgeCount_);
    dc.SetTextForeground(*wxWHITE);
    dc.SetFont(GetFont());
    const wxPoint at = BadgeTextPosition(badgeBitmap_.GetSize(), dc.GetTextExtent(text), badgeCount_ >= NavBadgeLimit);
    dc.DrawText(text, at);
}

void ChatNavButton::OnEraseBackground(wxEraseEvent& event)
{
    event.Skip();
}
