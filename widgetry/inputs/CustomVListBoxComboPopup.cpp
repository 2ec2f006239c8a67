/*
 * Sizes and paints the popup list of a combo box in place of the base's own painting. The paint
 * handler clears the window, draws the border, then walks down from the first visible row and
 * passes each row in the damaged area to PaintRow. PaintRow leaves background and text to the
 * combo, which reads the margins back from this list.
 */
#include "CustomVListBoxComboPopup.h"

#include "CustomComboBox.h"

#include <wx/dcbuffer.h>

wxBEGIN_EVENT_TABLE(CustomVListBoxComboPopup, wxVListBoxComboPopup)
    EVT_PAINT(CustomVListBoxComboPopup::OnPaint)
wxEND_EVENT_TABLE()

bool CustomVListBoxComboPopup::Create(wxWindow* parent)
{
    if (!wxVListBox::Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxBORDER_NONE | wxWANTS_CHARS | wxLB_INT_HEIGHT))
        return false;
    m_useFont = m_combo->GetFont();
    // Strings can be added before the window exists, so the row count is brought up to date here.
    wxVListBox::SetItemCount(m_strings.GetCount());
    m_itemHeight = m_combo->GetCharHeight();
    return true;
}

void CustomVListBoxComboPopup::OnPopup()
{
    // The open list shows the combo's current value selected, as any combo box does; without a
    // value, the first row.
    wxVListBoxComboPopup::OnPopup();
    if (GetSelection() == wxNOT_FOUND && GetItemCount() > 0)
        SetSelection(0);
}

wxSize CustomVListBoxComboPopup::GetAdjustedSize(int minWidth, int prefHeight, int maxHeight)
{
    wxSize size = wxVListBoxComboPopup::GetAdjustedSize(minWidth, prefHeight, maxHeight);
    // Caps the width at the control's outer width plus the allowed expansion: 100 of client width,
    // 2 of border and 8 of expansion turn a proposed 150 into 110. Narrower sizes stay as they
    // are.
    const int limit = m_expand + m_combo->GetClientSize().x + m_combo->GetWindowBorderSize().x;
    if (limit > 0 && limit < size.x)
        size.x = limit;
    return size;
}

void CustomVListBoxComboPopup::SetPopupMargins(unsigned x, unsigned y)
{
    m_popupMarginX = static_cast<int>(x);
    m_popupMarginY = static_cast<int>(y);
}

void CustomVListBoxComboPopup::SetItemMargins(unsigned x, unsigned y)
{
    m_itemMarginX = static_cast<int>(x);
    m_itemMarginY = static_cast<int>(y);
}

wxCoord CustomVListBoxComboPopup::OnMeasureItem(size_t item) const
{
    // One margin above and one below: a 16-pixel row with a margin of 3 becomes 22.
    return wxVListBoxComboPopup::OnMeasureItem(item) + 2 * m_itemMarginY;
}

void CustomVListBoxComboPopup::PaintRow(wxDC& dc, const wxRect& row, size_t item)
{
    // Keeps a row's drawing, such as a selection shifted down by the margins, from spilling into
    // the next.
    wxDCClipper clip(dc, row);
    const int flags = IsSelected(item) ? wxODCB_PAINTING_SELECTED : 0;
    if (m_comboBox)
    {
        m_comboBox->OnDrawBackground(dc, row, static_cast<int>(item), flags);
        m_comboBox->OnDrawItem(dc, row, static_cast<int>(item), flags);
    }
    OnDrawSeparator(dc, const_cast<wxRect&>(row), item);
}

void CustomVListBoxComboPopup::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    const wxSize client = GetClientSize();
    if (m_borderSize != 0 && m_borderColour.IsOk())
    {
        dc.SetPen(wxPen(m_borderColour, m_borderSize, wxPENSTYLE_SOLID));
        // Drawn before the rows, so their backgrounds can cover it where they reach the edge.
        dc.DrawRectangle(0, 0, client.x, client.y);
    }
    const wxRect update = GetUpdateRegion().GetBox();
    int y = 0;
    for (size_t item = GetVisibleRowsBegin(); item < GetItemCount(); ++item)
    {
        const int height = OnGetRowHeight(item);
        // Each row starts one margin early and so overlaps the one above. With a height of 22 and
        // a margin of 3, the first spans -3 to 21 and the second 19 to 43.
        const wxRect row(0, y - m_itemMarginY, client.x, height + m_itemMarginY);
        // Rows only go further down from here, so none of the rest can touch the damaged area.
        if (row.GetTop() > update.GetBottom())
            break;
        if (row.Intersects(update))
            PaintRow(dc, row, item);
        y += height;
    }
}
