/*
 * Turns raw mouse, key and focus events into presses and clicks for controls that paint
 * themselves. A left press is first offered to OnPressed; if that declines, the button stays
 * pressed and a release inside the shape calls OnClicked. Space goes through Press when it is
 * released, and Enter when it goes down. The press, hover and focus flags are changed by these
 * handlers, which then call Refresh so that the painting can follow them.
 */
#include "DrawnButtonBase.h"

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/pen.h>

wxIMPLEMENT_ABSTRACT_CLASS(DrawnButtonBase, wxControl);

// wx reports the second press of a quick pair as a double click, not as another left down, so both
// go to OnLeftDown; otherwise that second click would be lost.
wxBEGIN_EVENT_TABLE(DrawnButtonBase, wxControl)
    EVT_LEFT_DOWN(DrawnButtonBase::OnLeftDown)
    EVT_LEFT_DCLICK(DrawnButtonBase::OnLeftDown)
    EVT_LEFT_UP(DrawnButtonBase::OnLeftUp)
    EVT_ENTER_WINDOW(DrawnButtonBase::OnEnter)
    EVT_LEAVE_WINDOW(DrawnButtonBase::OnLeave)
    EVT_SET_FOCUS(DrawnButtonBase::OnSetFocus)
    EVT_KILL_FOCUS(DrawnButtonBase::OnKillFocus)
    EVT_KEY_DOWN(DrawnButtonBase::OnKeyDown)
    EVT_KEY_UP(DrawnButtonBase::OnKeyUp)
    EVT_ERASE_BACKGROUND(DrawnButtonBase::OnEraseBackground)
wxEND_EVENT_TABLE()

long DrawnButtonBase::BorderlessStyle(long style)
{
    // The whole mask is cleared first, since a border bit left in place would combine with
    // wxBORDER_NONE.
    return (style & ~wxBORDER_MASK) | wxBORDER_NONE;
}

bool DrawnButtonBase::Create(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                             const wxSize& size, long style, const wxValidator& validator, const wxString& name)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxControl::Create(parent, id, pos, size, BorderlessStyle(style), validator, name))
        return false;
    SetLabel(label);
    return true;
}

void DrawnButtonBase::SendCommand(wxEventType type, int value)
{
    wxCommandEvent event(type, GetId());
    event.SetEventObject(this);
    event.SetInt(value);
    HandleWindowEvent(event);
}

void DrawnButtonBase::FillOutsideShape(wxDC& dc) const
{
    // This colours the whole client area, so it must come before the shape is painted.
    const wxColour outside = GetParent() ? GetParent()->GetBackgroundColour() : GetBackgroundColour();
    dc.SetBackground(wxBrush(outside));
    dc.Clear();
}

// Every other pixel of the outline, as single squares: a dashed pen lands between pixels on
// GTK's antialiased drawing and shows as a pale blur.
void DrawnButtonBase::DrawFocusMark(wxDC& dc, const wxRect& rect, const wxColour& colour) const
{
    if (!m_focused || rect.IsEmpty())
        return;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour.IsOk() ? colour : FocusMarkColour));
    // Right and bottom are inclusive: a rectangle 5 wide and 7 high at the origin gets x 0, 2, 4
    // on rows 0 and 6, then y 2, 4 on columns 0 and 4.
    for (int x = rect.GetLeft(); x <= rect.GetRight(); x += 2)
    {
        dc.DrawRectangle(x, rect.GetTop(), 1, 1);
        dc.DrawRectangle(x, rect.GetBottom(), 1, 1);
    }
    for (int y = rect.GetTop() + 2; y < rect.GetBottom(); y += 2)
    {
        dc.DrawRectangle(rect.GetLeft(), y, 1, 1);
        dc.DrawRectangle(rect.GetRight(), y, 1, 1);
    }
}

void DrawnButtonBase::Press()
{
    if (!IsEnabled())
        return;
    // True from OnPressed means the press did the work, so no click follows.
    if (!OnPressed())
        OnClicked();
}

void DrawnButtonBase::OnLeftDown(wxMouseEvent& event)
{
    if (!ShapeContains(event.GetPosition()))
        return;
    // The event is not skipped, so the focus is taken here and not left to default handling.
    if (AcceptsFocus())
        SetFocus();
    // Stays false when OnPressed handled the press, which keeps the release from clicking as well.
    m_pressed = !OnPressed();
    Refresh();
}

void DrawnButtonBase::OnLeftUp(wxMouseEvent& event)
{
    // Worked out before m_pressed is cleared. The default shape holds every point, so the client
    // rectangle is what rejects a release outside the window.
    const bool click = m_pressed && ShapeContains(event.GetPosition())
                       && wxRect(GetClientSize()).Contains(event.GetPosition());
    m_pressed = false;
    Refresh();
    if (click)
        OnClicked();
}

void DrawnButtonBase::OnEnter(wxMouseEvent& event)
{
    event.Skip();
    m_hovered = true;
    Refresh();
}

void DrawnButtonBase::OnLeave(wxMouseEvent& event)
{
    event.Skip();
    m_hovered = false;
    Refresh();
}

void DrawnButtonBase::OnSetFocus(wxFocusEvent& event)
{
    event.Skip();
    m_focused = true;
    Refresh();
}

void DrawnButtonBase::OnKillFocus(wxFocusEvent& event)
{
    event.Skip();
    m_focused = false;
    // Both are dropped so that a release arriving after the focus has gone makes no click.
    m_pressed = false;
    m_spaceHeld = false;
    Refresh();
}

void DrawnButtonBase::OnKeyDown(wxKeyEvent& event)
{
    switch (event.GetKeyCode())
    {
    case WXK_SPACE:
        // A held space repeats its key down; the flag lets the first one act, and the repeats are
        // used up by the return.
        if (!m_spaceHeld && IsEnabled())
        {
            m_spaceHeld = true;
            m_pressed = true;
            Refresh();
        }
        return;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        if (!PressesOnEnter())
            break;
        Press();
        return;
    default:
        break;
    }
    event.Skip();
}

// The click comes last: its handler may end the dialog the control is in.
void DrawnButtonBase::OnKeyUp(wxKeyEvent& event)
{
    // A space release whose key down was not taken here, as when the focus arrived with the key
    // already held, is passed on.
    if (event.GetKeyCode() != WXK_SPACE || !m_spaceHeld)
    {
        event.Skip();
        return;
    }
    m_spaceHeld = false;
    m_pressed = false;
    Refresh();
    Press();
}
