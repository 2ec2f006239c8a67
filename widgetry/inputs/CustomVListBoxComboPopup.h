/*
 * Declares the list window that a combo box opens as its popup. It stores margins, border and
 * width allowance, uses some of them for measuring and painting, and hands the margins back to the
 * combo, which draws the rows' contents.
 */
#pragma once

#include <wx/odcombo.h>

class CustomComboBox;

// The drawn list of a CustomComboBox: margins around the rows, a border line and taller rows.
class CustomVListBoxComboPopup : public wxVListBoxComboPopup
{
public:
    bool Create(wxWindow* parent) override;
    void OnPopup() override;
    wxSize GetAdjustedSize(int minWidth, int prefHeight, int maxHeight) override;

    void SetPopupMargins(unsigned x, unsigned y);
    void SetItemMargins(unsigned x, unsigned y);
    // A size of 0 draws no border.
    void SetBorderSize(int size) { m_borderSize = size; }
    void SetBorderColour(const wxColour& colour) { m_borderColour = colour; }
    void SetCombo(CustomComboBox* combo) { m_comboBox = combo; }
    void SetExpand(int expand) { m_expand = expand; }
    // Sets the base's font field, which Create also fills from the combo.
    void SetListFont(const wxFont& font) { m_useFont = font; }
    int GetPopupMarginX() const { return m_popupMarginX; }
    int GetPopupMarginY() const { return m_popupMarginY; }
    int GetItemMarginX() const { return m_itemMarginX; }
    int GetItemMarginY() const { return m_itemMarginY; }

protected:
    wxCoord OnMeasureItem(size_t item) const override;

private:
    void OnPaint(wxPaintEvent& event);
    void PaintRow(wxDC& dc, const wxRect& row, size_t item);

    // The popup margins inset the selection and text and leave row heights alone, while the
    // vertical item margin makes each row taller.
    int m_popupMarginX = 0;
    int m_popupMarginY = 0;
    int m_itemMarginX = 0;
    int m_itemMarginY = 0;
    int m_borderSize = 0;
    wxColour m_borderColour;
    // Not owned; row contents are left undrawn while it is null.
    CustomComboBox* m_comboBox = nullptr;
    // Left and right expansion added together, used only to cap the width.
    int m_expand = 0;

    wxDECLARE_EVENT_TABLE();
};
