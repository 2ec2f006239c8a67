/*
 * Draws an owner-drawn combo box whose button, closed area and popup rows take their colours,
 * fonts and margins from settings kept here and in the popup list. The constructors that take
 * choices set the defaults and then swap in the custom list, to which the popup setters forward.
 * When the list paints a row it calls back into OnDrawBackground and OnDrawItem, which also paint
 * the closed control, told apart by the flags. Button painting first works out a state and then
 * picks the bitmap for it.
 */
#include "CustomComboBox.h"

#include "CustomVListBoxComboPopup.h"

#include <wx/renderer.h>
#include <wx/settings.h>

#include <algorithm>

// Creates no custom list, so m_popup stays null and the popup setters skip the list.
CustomComboBox::CustomComboBox()
{
    Init();
}

CustomComboBox::CustomComboBox(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                               const wxSize& size, int count, const wxString choices[], long style,
                               const wxValidator& validator, const wxString& name)
    : wxOwnerDrawnComboBox(parent, id, value, pos, size, count, choices, style, validator, name)
{
    Init();
    InitPopupCtrl();
}

CustomComboBox::CustomComboBox(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                               const wxSize& size, const wxArrayString& choices, long style,
                               const wxValidator& validator, const wxString& name)
    : wxOwnerDrawnComboBox(parent, id, value, pos, size, choices, style, validator, name)
{
    Init();
    InitPopupCtrl();
}

CustomComboBox::~CustomComboBox()
{
    // Closed while this is still a whole owner-drawn combo: closing moves the focus, and the
    // list then measures its selected row through the combo, which it no longer is once the
    // base class's destructor closes the list. A closed list stays as it is.
    Dismiss();
}

void CustomComboBox::Init()
{
    // The base's own field, also read by SetButtonBitmaps and DrawButton here, so it must be set
    // before either runs.
    m_blankButtonBg = true;
    m_widthCustomBorder = 0;
    SetForegroundColour(DefaultTextColour);
    // A read-only combo has no text control; the button colour then stays invalid and DrawButton
    // paints no fill until a caller sets one.
    if (GetTextCtrl())
        m_buttonBackgroundColour = GetTextCtrl()->GetBackgroundColour();
}

void CustomComboBox::InitPopupCtrl()
{
    // Setting the colours may already have made the base's own list, which took the choices.
    wxArrayString choices;
    // The strings are copied out first because SetPopupControl replaces the earlier list, and its
    // contents go with it.
    for (unsigned index = 0; index < GetCount(); ++index)
        choices.Add(GetString(index));
    m_popup = new CustomVListBoxComboPopup();
    SetPopupControl(m_popup);
    // The base may already have handed its initial choices to the new list; appending only to an
    // empty one keeps them from showing twice.
    if (GetCount() == 0 && !choices.empty())
        Append(choices);
    // The list paints nothing in its rows until it knows this combo.
    m_popup->SetCombo(this);
    m_popup->SetBorderColour(DefaultPopupBorderColour);
}

void CustomComboBox::SetPopupMargins(unsigned x, unsigned y)
{
    if (m_popup)
        m_popup->SetPopupMargins(x, y);
}

void CustomComboBox::SetPopupItemMargins(unsigned x, unsigned y)
{
    if (m_popup)
        m_popup->SetItemMargins(x, y);
}

void CustomComboBox::SetPopupCtrlBorderSize(int size)
{
    if (m_popup)
        m_popup->SetBorderSize(size);
}

void CustomComboBox::SetPopupCtrlBorderColor(const wxColour& colour)
{
    if (m_popup)
        m_popup->SetBorderColour(colour);
}

void CustomComboBox::SetPopupExpand(int left, int right)
{
    // The base shifts the popup's edges by these amounts, while the list needs their sum to cap
    // its width: 3 and 5 let it grow 8 pixels wider than the control.
    SetPopupExtents(left, right);
    if (m_popup)
        m_popup->SetExpand(left + right);
}

void CustomComboBox::SetEditCtrlMargins(unsigned left, unsigned top)
{
    SetMargins(static_cast<wxCoord>(left), static_cast<wxCoord>(top));
}

void CustomComboBox::SetButtonBitmaps(const wxBitmapBundle& normal, const wxBitmapBundle& pressed,
                                      const wxBitmapBundle& hover, const wxBitmapBundle& disabled)
{
    // Passes on the blank-background flag as it stands now, so a later EnableButtonBg changes only
    // what DrawButton does here.
    wxOwnerDrawnComboBox::SetButtonBitmaps(normal, m_blankButtonBg, pressed, hover, disabled);
}

void CustomComboBox::EnableCustomButton(bool enable)
{
    m_standardButton = !enable;
    // A width of 1 makes the base size the button from its bitmap, and -1 restores the default
    // width; the height stays at its default in both cases.
    SetButtonPosition(enable ? 1 : -1, -1, wxRIGHT, 0);
}

void CustomComboBox::UseButton(bool standard)
{
    EnableCustomButton(!standard);
}

bool CustomComboBox::SetFont(const wxFont& font)
{
    // Sets all three places that hold a font: the closed area, the rows and the list, overwriting
    // whatever the two narrower setters chose before.
    m_editFont = font;
    m_popupFont = font;
    if (m_popup)
        m_popup->SetListFont(font);
    return wxOwnerDrawnComboBox::SetFont(font);
}

bool CustomComboBox::SetEditCtrlFont(const wxFont& font)
{
    m_editFont = font;
    // The font is remembered even when this returns false for want of a text control, since
    // OnDrawItem uses it for the closed read-only area.
    return GetTextCtrl() && GetTextCtrl()->SetFont(font);
}

bool CustomComboBox::SetPopupCtrlFont(const wxFont& font)
{
    m_popupFont = font;
    if (!m_popup)
        return false;
    m_popup->SetListFont(font);
    return true;
}

wxString CustomComboBox::GetStringSelection() const
{
    const int selected = GetSelection();
    // Checked first because wxNOT_FOUND is -1, which would turn into a huge index once cast to
    // unsigned.
    return selected == wxNOT_FOUND ? wxString() : GetString(static_cast<unsigned>(selected));
}

void CustomComboBox::OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const
{
    const bool selectedRow = (flags & wxODCB_PAINTING_SELECTED) != 0;
    const bool readOnlyArea = (flags & wxODCB_PAINTING_CONTROL) != 0 && HasFlag(wxCB_READONLY);
    // An editable control's closed area falls through to the base, as does everything while the
    // selection colour is invalid.
    if ((selectedRow || readOnlyArea) && m_popup && m_selectionColour.IsOk())
    {
        // The list hands over rows that begin one item margin too high, so that margin is added
        // back. With a popup margin of 4 across and 0 down and an item margin of 2, a row at y 18
        // and 100 wide is filled from x 4, y 20, at a width of 92. What hangs over the bottom is
        // cut off by the list's clipping.
        const wxRect area(rect.x + m_popup->GetPopupMarginX(),
                          rect.y + m_popup->GetPopupMarginY() + m_popup->GetItemMarginY(),
                          rect.width - 2 * m_popup->GetPopupMarginX(), rect.height);
        dc.SetPen(wxPen(m_selectionColour, 1, wxPENSTYLE_SOLID));
        dc.SetBrush(wxBrush(m_selectionColour, wxBRUSHSTYLE_SOLID));
        dc.DrawRectangle(area);
        return;
    }
    wxOwnerDrawnComboBox::OnDrawBackground(dc, rect, item, flags);
}

void CustomComboBox::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const
{
    if (!m_popup)
        return;
    // The closed control shows the value or the hint, not a row, so item is not used here and need
    // not be a valid index.
    if (flags & wxODCB_PAINTING_CONTROL)
    {
        const bool hint = ShouldUseHintText();
        if (hint)
            dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
        if (m_editFont.IsOk())
            dc.SetFont(m_editFont);
        // Centred by the font's character height, so the font must be selected first: in a box 30
        // high with 16-pixel characters the text starts 7 below the top.
        dc.DrawText(hint ? GetHint() : GetValue(), rect.x + GetMargins().x,
                    rect.y + (rect.height - dc.GetCharHeight()) / 2);
        return;
    }
    if (m_popupFont.IsOk())
        dc.SetFont(m_popupFont);
    dc.SetTextForeground(GetForegroundColour());
    // Reached for popup rows only, where item is a real row index.
    const wxString text = GetString(static_cast<unsigned>(item));
    dc.DrawText(text, rect.x + m_popup->GetPopupMarginX() + m_popup->GetItemMarginX(),
                rect.y + (rect.height - dc.GetTextExtent(text).y) / 2 + m_popup->GetPopupMarginY());
}

int CustomComboBox::ButtonState() const
{
    // Starts from the base's mouse state and adds bits to a local copy, so painting does not
    // change the control's own state.
    int state = m_btnState;
    const bool open = IsPopupWindowState(Animating) || IsPopupWindowState(Visible);
    if ((m_iFlags & wxCC_BUTTON_STAYS_DOWN) && open)
        state |= wxCONTROL_PRESSED;
    if (!IsEnabled())
        state |= wxCONTROL_DISABLED;
    return state;
}

wxBitmap CustomComboBox::ButtonBitmap(int state) const
{
    // The order is the priority: a disabled button looks disabled even when pressed or hovered,
    // and a pressed one ignores the hover.
    if (state & wxCONTROL_DISABLED)
        return GetBitmapDisabled();
    if (state & wxCONTROL_PRESSED)
        return GetBitmapPressed();
    if (state & wxCONTROL_CURRENT)
        return GetBitmapHover();
    // An open popup shows the pressed picture even without the stays-down flag, but only while the
    // mouse is not over the button, as hover is tested first.
    if (IsPopupWindowState(Animating) || IsPopupWindowState(Visible))
        return GetBitmapPressed();
    return GetBitmapNormal();
}

void CustomComboBox::DrawButton(wxDC& dc, const wxRect& rect, int flags)
{
    if (m_standardButton)
    {
        wxOwnerDrawnComboBox::DrawButton(dc, rect, flags);
        return;
    }
    const int state = ButtonState();
    // The button's laid-out size, as the base draws it: the requested width is only a hint (1
    // asks for the bitmap's width) and the requested height is -1 by default.
    const int y = std::max(rect.y, rect.y + (rect.height - m_btnSize.y) / 2);
    const wxRect area(rect.x + m_btnSpacingX, y, m_btnSize.x, std::min(m_btnSize.y, rect.height));
    // Without a normal bitmap the platform's drop button is drawn instead, unless only the bitmap
    // was asked for, in which case nothing is.
    if (!GetBitmapNormal().IsOk())
    {
        if (!(flags & Button_BitmapOnly))
            wxRendererNative::Get().DrawComboBoxDropButton(this, dc, area, state);
        return;
    }
    // Painted before the bitmap, whose transparent parts let this colour through.
    if (m_blankButtonBg && !(flags & Button_BitmapOnly) && m_buttonBackgroundColour.IsOk())
    {
        dc.SetPen(wxPen(m_buttonBackgroundColour, 1, wxPENSTYLE_SOLID));
        dc.SetBrush(wxBrush(m_buttonBackgroundColour, wxBRUSHSTYLE_SOLID));
        dc.DrawRectangle(area);
    }
    // The base hands its pictures out made for the window's scale: on a doubled desktop they
    // hold twice the pixels, and the drawing places them by the size they take in the window.
    const wxBitmap bitmap = ButtonBitmap(state);
    const wxSize size = bitmap.GetLogicalSize();
    dc.DrawBitmap(bitmap, area.x + (area.width - size.x) / 2, area.y + (area.height - size.y) / 2, true);
}

void CustomComboBox::DoShowPopup(const wxRect& rect, int flags)
{
    // Works on a copy, as the caller's rectangle is const; a spacing of 3 moves a popup from y 200
    // to 203 and leaves its size alone.
    wxRect lowered(rect);
    lowered.y += m_popSpacing;
    wxOwnerDrawnComboBox::DoShowPopup(lowered, flags);
}
