/*
 * Paints a flat button from per-state colours and tests points against the same rounded shape it
 * draws. A paint event turns the present state into a Face through CurrentFace, then draws the
 * outline, the separators and either the triangle or the label, each over what came before.
 * Pressed and hovered come from the base class, while the enabled look comes from LooksEnabled,
 * which CustomEnable can override until the next Enable. The background and font colour setters
 * only store their values, so a button already on screen needs a repaint to show them.
 */
#include "RoundedCornerButton.h"

#include "RoundedOutline.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

wxIMPLEMENT_DYNAMIC_CLASS(RoundedCornerButton, NonRectangularButton);

wxBEGIN_EVENT_TABLE(RoundedCornerButton, NonRectangularButton)
    EVT_PAINT(RoundedCornerButton::OnPaint)
    EVT_SIZE(RoundedCornerButton::OnSize)
wxEND_EVENT_TABLE()

namespace
{
wxColour ButtonFaceColour()
{
    return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
}
}

RoundedCornerButton::RoundedCornerButton()
{
    // Only the normal background gets a value here; the other states stay invalid until set, and
    // GetBackgroundColorForDrawing gives them the system face colour when they are painted.
    m_backgrounds[NormalColour] = ButtonFaceColour();
}

RoundedCornerButton::RoundedCornerButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                                         const wxSize& size, long style, const wxValidator& validator,
                                         const wxString& name)
    : RoundedCornerButton()
{
    if (Create(parent, id, label, pos, size, style, validator, name))
        SetBackgroundColour(ButtonFaceColour());
}

void RoundedCornerButton::DropDownTriangle(const wxSize& size, wxPoint points[3])
{
    // The triangle is 10 wide and 5 high, centred with integer division. A 30 by 20 button gives
    // left 10 and top 7, so the corners are (10,7), (15,12) and (20,7).
    const int left = (size.x - 10) / 2;
    const int top = (size.y - 5) / 2;
    points[0] = wxPoint(left, top);
    points[1] = wxPoint(size.x / 2, top + 5);
    points[2] = wxPoint(left + 10, top);
}

void RoundedCornerButton::SetBackgroundColors(const wxColour& normal, const wxColour& hover, const wxColour& third,
                                              const wxColour& pressed, const wxColour& disabled)
{
    // The order must stay that of ColourIndex, because CurrentFace picks the colour by that index.
    m_backgrounds = {normal, hover, third, pressed, disabled};
}

void RoundedCornerButton::SetFontColors(const wxColour& normal, const wxColour& hover, const wxColour& third,
                                        const wxColour& pressed, const wxColour& disabled)
{
    m_textColours = {normal, hover, third, pressed, disabled};
}

void RoundedCornerButton::SetBorderColor(const wxColour& border, const wxColour& disabledBorder)
{
    NonRectangularButton::SetBorderColor(border);
    m_disabledBorderColour = disabledBorder;
}

void RoundedCornerButton::CustomEnable(bool enable)
{
    // Mode and look are stored before the base call, so a repaint it causes already sees them. The
    // call names the base class because this class's own Enable would set the mode back to 0.
    m_customEnableMode = 1;
    m_customEnabled = enable;
    NonRectangularButton::Enable(enable);
}

bool RoundedCornerButton::Enable(bool enable)
{
    m_customEnableMode = 0;
    return NonRectangularButton::Enable(enable);
}

bool RoundedCornerButton::ShapeContains(const wxPoint& point) const
{
    // Takes the radius and corner bits that DrawOutline uses, so the tested shape follows the
    // visible one.
    return RoundedOutline::Contains(GetClientSize(), m_borderRadius, m_roundedCorners, point);
}

wxColour RoundedCornerButton::GetBackgroundColorForDrawing(const wxColour& colour) const
{
    return colour.IsOk() ? colour : ButtonFaceColour();
}

bool RoundedCornerButton::LooksEnabled() const
{
    // In custom mode the stored flag decides alone; otherwise IsEnabled does, which is also false
    // while a parent is disabled.
    return m_customEnableMode == 1 ? m_customEnabled : IsEnabled();
}

void RoundedCornerButton::OnSize(wxSizeEvent& event)
{
    // A new size moves the centred label and the right and bottom corners, so the whole button is
    // repainted, not just the newly exposed strip.
    Refresh(true);
    event.Skip();
}

RoundedCornerButton::ColourIndex RoundedCornerButton::CurrentState() const
{
    // The order is a priority: a disabled look hides pressed and hovered, and pressed wins over
    // hovered when both hold.
    if (!LooksEnabled())
        return DisabledColour;
    if (IsPressed())
        return PressedColour;
    if (IsHovered())
        return HoverColour;
    return NormalColour;
}

RoundedCornerButton::Face RoundedCornerButton::CurrentFace() const
{
    const ColourIndex state = CurrentState();
    Face face{GetBackgroundColorForDrawing(m_backgrounds[state]), m_textColours[state], m_borderColour};
    if (state != DisabledColour)
        return face;
    // Only the disabled state has fallbacks: without a disabled border the normal one stays, and
    // without a disabled text colour the normal text colour is used.
    if (m_disabledBorderColour.IsOk())
        face.border = m_disabledBorderColour;
    if (!face.text.IsOk())
        face.text = m_textColours[NormalColour];
    return face;
}

void RoundedCornerButton::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    const Face face = CurrentFace();
    // Must come before the outline, which is then drawn over it.
    FillOutsideShape(dc);
    // Without a valid border colour the pen takes the fill colour, so no edge shows.
    dc.SetPen(wxPen(face.border.IsOk() ? face.border : face.background, 1));
    dc.SetBrush(wxBrush(face.background));
    DrawOutline(dc, size);
    DrawSeparators(dc, size);
    if (m_dropDown)
        DrawDropDown(dc, size);
    else
    {
        if (face.text.IsOk())
            dc.SetTextForeground(face.text);
        dc.SetFont(GetFont());
        dc.DrawLabel(GetLabelText(), wxRect(size), wxALIGN_CENTER);
    }
    // In the label's colour, which the theme keeps readable on the button's own fill.
    DrawFocusMark(dc, wxRect(size).Deflate(FocusMarkInset), face.text.IsOk() ? face.text : GetForegroundColour());
}

// The window cannot be clipped to the outline on GTK, so the rounded outline is always drawn
// (the pixels outside it keep the parent's colour); square corners are filled over it.
void RoundedCornerButton::DrawOutline(wxDC& dc, const wxSize& size) const
{
    if (m_borderRadius <= 0 || (m_roundedCorners & RoundedOutline::AllCorners) == 0)
    {
        dc.DrawRectangle(wxRect(size));
        return;
    }
    dc.DrawRoundedRectangle(wxRect(size), m_borderRadius);
    // The cast drops the fraction, so a radius of 2.5 gives squares of 2 pixels. Squares and bits
    // share one index; at 40 by 20 with radius 4 the bottom right square starts at (36,16).
    const int side = static_cast<int>(m_borderRadius);
    const wxPoint squares[] = {{0, 0}, {size.x - side, 0}, {0, size.y - side}, {size.x - side, size.y - side}};
    const int bits[] = {RoundedOutline::TopLeft, RoundedOutline::TopRight, RoundedOutline::BottomLeft, RoundedOutline::BottomRight};
    for (int corner = 0; corner < 4; ++corner)
    {
        if (!(m_roundedCorners & bits[corner]))
            dc.DrawRectangle(squares[corner].x, squares[corner].y, side, side);
    }
}

void RoundedCornerButton::DrawSeparators(wxDC& dc, const wxSize& size) const
{
    // The sides are independent bits, so one button may carry several lines.
    dc.SetPen(wxPen(GetForegroundColour(), 1));
    if (m_attachment & wxLEFT)
        dc.DrawLine(0, 7, 0, size.y - 7);
    if (m_attachment & wxRIGHT)
        dc.DrawLine(size.x, 7, size.x, size.y - 7);
    if (m_attachment & wxTOP)
        dc.DrawLine(7, 0, size.x - 7, 0);
    if (m_attachment & wxBOTTOM)
        dc.DrawLine(7, size.y, size.x - 14, size.y);
}

void RoundedCornerButton::DrawDropDown(wxDC& dc, const wxSize& size) const
{
    wxPoint points[3];
    // The corners are already in client coordinates, so the polygon needs no offset. Pen and brush
    // both take the window's foreground colour, not the Face's text colour.
    DropDownTriangle(size, points);
    dc.SetPen(wxPen(GetForegroundColour(), 1));
    dc.SetBrush(wxBrush(GetForegroundColour()));
    dc.DrawPolygon(3, points, 0, 0, wxODDEVEN_RULE);
}
