#pragma once

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/colour.h>
#include <wx/control.h>
#include <wx/radiobut.h>

// The base of the buttons that paint their whole surface. GTK draws its native buttons itself
// and has no owner drawing, so these are generic controls: they keep press, hover and focus,
// and raise the native button's event themselves. A shape smaller than the window is painted
// inside only (the rest in the parent's colour) and presses outside it are ignored, since GTK
// cannot shape child windows.
//
// They keep GTK's keyboard habits too: Tab reaches them, space and Enter press the focused
// one, and while it has the keyboard focus a dotted frame shows it.
class DrawnButtonBase : public wxControl
{
public:
    // The focus frame's colour where the control has no text colour to draw it in.
    static inline const wxColour FocusMarkColour{85, 85, 85};

    // Every border style is dropped: the buttons draw their own outline.
    static long BorderlessStyle(long style);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos, const wxSize& size,
                long style, const wxValidator& validator, const wxString& name);

    bool IsPressed() const { return m_pressed; }
    bool IsHovered() const { return m_hovered; }
    // Whether the focus frame shows: the control holds the keyboard focus.
    bool ShowsFocus() const { return m_focused; }
    // What space (and Enter, for a push button) on the focused control does: the press and
    // release of a click.
    void Press();
    // Whether Enter presses the control; a box leaves it to the window's default button.
    virtual bool PressesOnEnter() const { return true; }

protected:
    // Whether a client point belongs to the button's shape.
    virtual bool ShapeContains(const wxPoint&) const { return true; }
    // A left press and release inside the shape.
    virtual void OnClicked() {}
    // A left press inside the shape; answers false to let the release make the click.
    virtual bool OnPressed() { return false; }

    // Processes a command event of `type` with the control's id and itself as object at once,
    // so that it climbs to the parents before the control goes on.
    void SendCommand(wxEventType type, int value);
    // Fills the client area with the parent's colour: what shows outside the shape.
    void FillOutsideShape(wxDC& dc) const;
    // The dotted focus frame along `rect`, while the control shows the focus.
    void DrawFocusMark(wxDC& dc, const wxRect& rect, const wxColour& colour) const;

private:
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnEnter(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnEraseBackground(wxEraseEvent&) {}

    bool m_pressed = false;
    bool m_hovered = false;
    bool m_focused = false;
    // Space went down on the control: its release makes the click, as GTK's buttons do.
    bool m_spaceHeld = false;

    wxDECLARE_ABSTRACT_CLASS(DrawnButtonBase);
    wxDECLARE_EVENT_TABLE();
};
