#include "DrawnButtonBase.h"

#include <wx/dc.h>

wxIMPLEMENT_ABSTRACT_CLASS(DrawnButtonBase, wxControl);

wxBEGIN_EVENT_TABLE(DrawnButtonBase, wxControl)
    EVT_LEFT_DOWN(DrawnButtonBase::OnLeftDown)
    EVT_LEFT_DCLICK(DrawnButtonBase::OnLeftDown)
    EVT_LEFT_UP(DrawnButtonBase::OnLeftUp)
    EVT_ENTER_WINDOW(DrawnButtonBase::OnEnter)
    EVT_LEAVE_WINDOW(DrawnButtonBase::OnLeave)
    EVT_KILL_FOCUS(DrawnButtonBase::OnKillFocus)
    EVT_ERASE_BACKGROUND(DrawnButtonBase::OnEraseBackground)
wxEND_EVENT_TABLE()

long DrawnButtonBase::BorderlessStyle(long style)
{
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
    const wxColour outside = GetParent() ? GetParent()->GetBackgroundColour() : GetBackgroundColour();
    dc.SetBackground(wxBrush(outside));
    dc.Clear();
}

void DrawnButtonBase::OnLeftDown(wxMouseEvent& event)
{
    if (!ShapeContains(event.GetPosition()))
        return;
    if (AcceptsFocus())
        SetFocus();
    m_pressed = !OnPressed();
    Refresh();
}

void DrawnButtonBase::OnLeftUp(wxMouseEvent& event)
{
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

void DrawnButtonBase::OnKillFocus(wxFocusEvent& event)
{
    event.Skip();
    m_pressed = false;
    Refresh();
}
